/*
 * Drives the lab's topic list and reads back what it publishes. A fake host writes variables,
 * conditions, shown pages and open failures into a LabRecord that the test keeps. Tests either
 * build the lab from topics in memory with MakeLab, or write lab files into a temporary folder and
 * open them through the LabFiles fixture. Commands then go in as text, and the checks look at the
 * record and at the lab's own accessors. Variables reach the record when the lab publishes, so
 * tests that send no page command call Publish first.
 */
#include "lab/themen_liste.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "learn/learner_session.h"
#include "platform/settings_store.h"
#include "support/temp_folder.h"

namespace kiv {
namespace {

// Records what the lab publishes.
struct LabRecord {
  std::map<std::string, std::string> variables;
  std::map<std::string, bool> conditions;
  // Pages in the order they were shown; listsWhileShown grows in step with it, so an index fits
  // both.
  std::vector<std::string> shown;
  std::vector<std::string> listsWhileShown;  // "LabListe" when a page was shown
  std::vector<std::string> failures;
};

// The lab takes ownership of its host, so the host writes into a record outside itself that the
// test can still read. It holds a reference: the record must outlive the lab.
class FakeLabHost : public TLabHost {
 public:
  explicit FakeLabHost(LabRecord& record) : record_(record) {}
  void SetVariable(const std::string& name, const std::string& value) override {
    record_.variables[name] = value;
  }
  void SetCondition(const std::string& name, bool on) override { record_.conditions[name] = on; }
  void ShowPage(const std::string& fileName) override {
    record_.shown.push_back(fileName);
    // Copied at the moment of showing, because the lab empties LabListe afterwards. Reading with
    // [] adds an empty entry if none was set, so a page without a list gets "" here.
    record_.listsWhileShown.push_back(record_.variables["LabListe"]);
  }
  // The brackets show that a text went through the key lookup: the key "#lab_food" comes back as
  // "<#lab_food>", while a plain topic name stays bare.
  std::string InterfaceText(const std::string& key) const override { return "<" + key + ">"; }
  void ReportOpenFailure(const std::string& fileName) override {
    record_.failures.push_back(fileName);
  }

 private:
  LabRecord& record_;
};

// A learner's memory never opened: the lab's results go nowhere.
TAnswerRecorder& NoMemory() {
  // Both statics are made at the first call and shared by the tests that follow. The clock is
  // built before the session and so destroyed after it.
  static TSystemLearnClock clock;
  static TLearnerSession session(clock);
  return session;
}

// The temporary stream closes at the end of the statement, so the text is in the file before the
// caller goes on. Binary mode keeps "\r\n" as written on every platform.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Makes numbered sentences whose parts can be told apart. For i = 0 the fields are "Sentence 0.",
// "Satz 0.", "S___ 0.", "Sentence 0." and "Satz 0."; substr(5) drops "Satz " and leaves "0." for
// the masked form.
TThema Topic(std::string name, int sentences) {
  TThema topic{std::move(name), {}};
  for (int i = 0; i < sentences; ++i) {
    std::string s = "Satz " + std::to_string(i) + ".";
    topic.saetze.push_back(TSatz{"Sentence " + std::to_string(i) + ".", s, "S___ " + s.substr(5),
                                 "Sentence " + std::to_string(i) + ".", s});
  }
  return topic;
}

// Builds the lab without any file. The record is taken by reference and must live as long as the
// returned lab.
std::unique_ptr<TThemenListe> MakeLab(LabRecord& record, std::vector<TThema> topics,
                                      TLabSettings settings = {}, std::string soundFolder = {}) {
  return std::make_unique<TThemenListe>(std::move(topics), settings, std::move(soundFolder),
                                        std::make_unique<FakeLabHost>(record), 5, NoMemory());
}

// SetUp fills in paths but writes no file, so each test decides which lab files exist by writing
// them before it calls Open.
class LabFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    files.interfaceFolders = {folder.Program()};
    files.learningLanguage = "deutsch";
    files.interfaceLanguage = "english";
    files.defaultLearningLanguage = "english";
    files.soundFolder = folder.Program() + "lab/";
    files.settingsPath = folder.Program() + "settings.ini";
  }
  // Uses files as it stands at the call, so a test changes languages or folders beforehand. Each
  // call makes a new host on the same record: values and failures from an earlier lab stay there
  // until overwritten.
  std::unique_ptr<TThemenListe> Open() {
    return TThemenListe::Open(files, std::make_unique<FakeLabHost>(record), 9, NoMemory());
  }
  test::TempFolder folder;
  TLabFiles files;
  LabRecord record;
};

// The sentence stands before the first "****" heading and so belongs to no topic. That refuses the
// whole file, although a heading follows.
TEST_F(LabFiles, ATopicFileBeginningWithASentenceIsReportedAndNothingOpens) {
  WriteFile(folder.Program() + "deutsch.lab", "Hello!=Hallo!\r\n**** Greetings\r\n");
  EXPECT_EQ(Open(), nullptr);
  ASSERT_EQ(record.failures.size(), 2u);  // no translation table either
  // The topic file is the last failure, so the missing translation table was reported before it.
  EXPECT_EQ(record.failures.back(), folder.Program() + "deutsch.lab");
}

TEST_F(LabFiles, AMissingTopicFileIsReported) {
  EXPECT_EQ(Open(), nullptr);
  // Only the last failure is checked, since the translation table is missing here too.
  EXPECT_EQ(record.failures.back(), folder.Program() + "deutsch.lab");
}

TEST_F(LabFiles, LanguageNamesThatLeaveTheFolderAreRefused) {
  // Parent steps, both kinds of slash and the empty name each give no path at all, not a path to a
  // missing file.
  for (const char* name : {"../deutsch", "..", "a/b", "a\\b", ""}) {
    EXPECT_FALSE(LabFilePath({"/x/interface/"}, name)) << name;
  }
  WriteFile(folder.Program() + "deutsch.lab", "**** T\r\nA=B\r\n");
  // This name leads out of the folder and straight back to the deutsch.lab just written. The file
  // could be opened that way, so a null result shows that the name itself was refused.
  files.learningLanguage = "../" + folder.Path().filename().string() + "/deutsch";
  EXPECT_EQ(Open(), nullptr);
  EXPECT_FALSE(record.failures.empty());
}

// A module installed into the learner's data folder brings its topic file there: each lab
// file is taken from the first folder that has it, and a missing one is reported where the
// program's own would be.
TEST_F(LabFiles, LabFilesAreFoundInTheLaterFolders) {
  std::filesystem::create_directories(folder.Path() / "user");
  const std::string user = folder.Program() + "user/";
  files.interfaceFolders.push_back(user);
  // Neither folder has the file yet, so the answer is the path in the first folder, the place a
  // failure report would name.
  EXPECT_EQ(LabFilePath(files.interfaceFolders, "deutsch"), folder.Program() + "deutsch.lab");
  WriteFile(user + "deutsch.lab", "**** Greetings\r\nHello!=Hallo!\r\n");
  WriteFile(user + "english uk.lab", "**** Greetings\r\nHello!=Hello there!\r\n");
  EXPECT_EQ(LabFilePath(files.interfaceFolders, "deutsch"), user + "deutsch.lab");
  auto lab = Open();
  ASSERT_NE(lab, nullptr);
  EXPECT_TRUE(record.failures.empty());
  lab->Publish();
  // The key "Hello!" is looked up in the translation table, which also came from the later folder.
  EXPECT_EQ(record.variables["LabDeutsch"], "Hello there!");
  // The program's own file wins over the learner's.
  WriteFile(folder.Program() + "deutsch.lab", "**** Greetings\r\nHello!=Servus!\r\n");
  // The record still holds "Hallo!" from the first lab, so finding "Servus!" below shows that the
  // reopened lab read the program's file.
  lab = Open();
  ASSERT_NE(lab, nullptr);
  lab->Publish();
  EXPECT_EQ(record.variables["LabSatz"], "Servus!");
}

// A missing table is reported but does not stop the lab, unlike a missing topic file. The text
// left of "=" then serves as the translation.
TEST_F(LabFiles, AMissingTranslationTableIsReportedAndKeysStandForTranslations) {
  WriteFile(folder.Program() + "deutsch.lab", "**** Greetings\r\nHello!=Hallo!\r\n");
  auto lab = Open();
  ASSERT_NE(lab, nullptr);
  ASSERT_EQ(record.failures.size(), 1u);
  EXPECT_EQ(record.failures[0], folder.Program() + "english.lab");
  lab->Publish();
  EXPECT_EQ(record.variables["LabSatz"], "Hallo!");
  EXPECT_EQ(record.variables["LabDeutsch"], "Hello!");
}

TEST_F(LabFiles, EnglishTakesTheEnglishUkTableAndTheLaterKeyWins) {
  WriteFile(folder.Program() + "deutsch.lab", "**** Greetings\r\nHello!=Hallo!\r\n");
  WriteFile(folder.Program() + "english uk.lab",
            "**** Greetings\r\nHello!=Hello there!\r\nHello!=Hullo!\r\n");
  // A decoy: its text must not turn up while "english uk.lab" exists.
  WriteFile(folder.Program() + "english.lab", "**** Greetings\r\nHello!=Wrong table\r\n");
  auto lab = Open();
  ASSERT_NE(lab, nullptr);
  EXPECT_TRUE(record.failures.empty());
  lab->Publish();
  EXPECT_EQ(record.variables["LabDeutsch"], "Hullo!");
}

TEST_F(LabFiles, StoredValuesAreReadAllOrNoneAndWrittenOnClose) {
  WriteFile(folder.Program() + "deutsch.lab", "**** A\r\nx=1\r\n**** B\r\ny=2\r\n");
  {
    // The block ends the store's life before Open reads the same file.
    SettingsStore store(files.settingsPath);
    store.WriteInteger(kLabSettingsKey, "Thema", 1);
    store.WriteBool(kLabSettingsKey, "Diktat", false);
    store.WriteBool(kLabSettingsKey, "Deutsch", false);
    store.Save();  // "Automatik" missing: all four fall back
  }
  auto lab = Open();
  ASSERT_NE(lab, nullptr);
  // Topic 1 exists in this file, so landing on 0 shows that the stored number was dropped along
  // with the rest, not that it was out of range.
  EXPECT_EQ(lab->CurrentTopic(), 0);
  EXPECT_TRUE(lab->Option("diktat"));
  lab->Command("thema 1");
  lab->Command("-deutsch");
  // The option is called "autoread" in commands and "Automatik" in the stored settings.
  lab->Command("-autoread");
  lab->Close(files.settingsPath);

  // Read from the file itself, so the check does not lean on the lab that wrote it. Diktat was
  // never switched and keeps the fallback value true.
  TLabSettings stored = ReadLabSettings(files.settingsPath);
  EXPECT_EQ(stored.topic, 1);
  EXPECT_TRUE(stored.diktat);
  EXPECT_FALSE(stored.deutsch);
  EXPECT_FALSE(stored.automatik);
  auto reopened = Open();
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->CurrentTopic(), 1);
  EXPECT_FALSE(reopened->Option("autoread"));
}

TEST_F(LabFiles, AStoredTopicBeyondTheFileStartsAtTheFirst) {
  WriteFile(folder.Program() + "deutsch.lab", "**** A\r\nx=1\r\n");
  // Topic 7 in a file with one topic: the settings are complete, yet the number fits no topic and
  // the lab starts at 0.
  WriteLabSettings(files.settingsPath, TLabSettings{7, true, true, true});
  auto lab = Open();
  ASSERT_NE(lab, nullptr);
  EXPECT_EQ(lab->CurrentTopic(), 0);
  EXPECT_EQ(lab->CurrentSentence(), 0);
}

TEST_F(LabFiles, AHundredThousandSentencesOpenAndWalk) {
  std::string text = "**** Big\r\n";
  for (int i = 0; i < 100000; ++i) text += "Key " + std::to_string(i) + "=Satz " + std::to_string(i) + ".\r\n";
  // A heading counts without a blank after the stars, and a topic may have no sentences.
  text += "****Empty\r\n";
  WriteFile(folder.Program() + "deutsch.lab", text);
  // The table knows one key of 100000. The gaps count as no failure; those sentences fall back to
  // their keys.
  WriteFile(folder.Program() + "english uk.lab", "Key 1=Sentence one\r\n");
  auto lab = Open();
  ASSERT_TRUE(lab);
  EXPECT_TRUE(record.failures.empty());
  std::set<int> seen;
  for (int i = 0; i < 50; ++i) {
    lab->Command("labnext");
    seen.insert(lab->CurrentSentence());
    EXPECT_EQ(record.variables["LabSatz"],
              "Satz " + std::to_string(lab->CurrentSentence()) + ".");
  }
  EXPECT_EQ(seen.size(), 50u);
  lab->Command("lablist");
  // The number in brackets is the topic's sentence count, which shows that the whole file was
  // read.
  EXPECT_NE(record.listsWhileShown.back().find("Big [100000]"), std::string::npos);
  EXPECT_NE(record.listsWhileShown.back().find("Empty [0]"), std::string::npos);
}

TEST(ThemenListe, EverySentenceOnceBeforeAnyComesAgain) {
  for (int count : {1, 3, 20}) {
    LabRecord record;
    auto lab = MakeLab(record, {Topic("T", count)});
    // The constructor has already picked a sentence, so count - 1 further steps must reach the
    // rest. With count 1 the loop does not run.
    std::set<int> seen = {lab->CurrentSentence()};
    for (int i = 1; i < count; ++i) {
      lab->NextSentence();
      seen.insert(lab->CurrentSentence());
    }
    EXPECT_EQ(static_cast<int>(seen.size()), count) << count;
  }
}

TEST(ThemenListe, InALargeTopicASentenceReturnsAfterNineteenOthersAtTheEarliest) {
  LabRecord record;
  auto lab = MakeLab(record, {Topic("T", 25)});
  std::vector<int> picks = {lab->CurrentSentence()};
  for (int i = 0; i < 500; ++i) {
    lab->NextSentence();
    picks.push_back(lab->CurrentSentence());
  }
  for (std::size_t i = 0; i < picks.size(); ++i) {
    // Compares each pick with the 19 after it. Equal picks may stand 20 places apart at the
    // nearest, which leaves 19 others between them.
    for (std::size_t j = i + 1; j < picks.size() && j < i + 20; ++j)
      ASSERT_NE(picks[i], picks[j]) << i << " " << j;
  }
  EXPECT_LE(lab->RecentSentences().size(), 19u);
}

TEST(ThemenListe, ChoosingAnotherTopicEmptiesTheRecentSentences) {
  LabRecord record;
  auto lab = MakeLab(record, {Topic("A", 5), Topic("B", 5)});
  lab->NextSentence();
  // One sentence from the constructor and one from NextSentence.
  EXPECT_EQ(lab->RecentSentences().size(), 2u);
  lab->ChooseTopic(0);  // the current one: nothing happens
  EXPECT_EQ(lab->RecentSentences().size(), 2u);
  lab->ChooseTopic(1);
  EXPECT_EQ(lab->CurrentTopic(), 1);
  // Emptied and then filled with the new topic's first pick, hence 1 and not 0.
  EXPECT_EQ(lab->RecentSentences().size(), 1u);
  lab->ChooseTopic(2);  // no such topic
  EXPECT_EQ(lab->CurrentTopic(), 1);
}

TEST(ThemenListe, PublishSetsDictationValuesOnlyInDictationMode) {
  LabRecord record;
  // The fields are the key, the sentence, its masked form, the translation and the text that names
  // the sound file. The last has no " ?", so it differs from the sentence.
  TThema topic{"#lab_greeting", {TSatz{"How are you?", "Comment allez-vous ?", "C______ _____-____ ?",
                                       "Wie geht es Ihnen?", "Comment allez-vous"}}};
  // The settings are topic, diktat, deutsch and automatik, in this order.
  auto lab = MakeLab(record, {topic}, TLabSettings{0, true, true, false}, "/snd/lab/");
  lab->Publish();
  EXPECT_EQ(record.variables["Thema"], "<#lab_greeting>");
  EXPECT_EQ(record.variables["LabSatz"], "Comment allez-vous ?");
  EXPECT_EQ(record.variables["LabDeutsch"], "Wie geht es Ihnen?");
  // Sound folder, fifth field and ".mp3" joined. The path is published even when no such file
  // exists; the condition of the same name says whether it does.
  EXPECT_EQ(record.variables["normal"], "/snd/lab/Comment allez-vous.mp3");
  EXPECT_FALSE(record.conditions["normal"]);  // the file does not exist
  EXPECT_TRUE(record.conditions["diktat"]);
  EXPECT_TRUE(record.conditions["deutsch"]);
  EXPECT_FALSE(record.conditions["autoread"]);
  EXPECT_EQ(record.variables["lsg"], "Comment allez-vous ?");
  EXPECT_EQ(record.variables["help"], "C______ _____-____ ?");
  // The part of the sentence that follows the fifth field: "Comment allez-vous ?" without "Comment
  // allez-vous".
  EXPECT_EQ(record.variables["init"], " ?");

  // A record of its own, or lsg and help from the first lab would still be there.
  LabRecord plain;
  auto noDictation = MakeLab(plain, {topic}, TLabSettings{0, false, false, true});
  noDictation->Publish();
  EXPECT_FALSE(plain.conditions["diktat"]);
  // count looks without inserting; [] would create the very entry whose absence is checked.
  EXPECT_EQ(plain.variables.count("lsg"), 0u);
  EXPECT_EQ(plain.variables.count("help"), 0u);
}

TEST(ThemenListe, ATopicWithoutSentencesPublishesEmptyTextsAndNoDictation) {
  LabRecord record;
  auto lab = MakeLab(record, {Topic("Full", 2), Topic("Empty", 0)});
  EXPECT_TRUE(lab->Command("thema 1"));
  // -1 stands for no sentence. Moving on with labnext leaves it there and still shows the lab
  // page.
  EXPECT_EQ(lab->CurrentSentence(), -1);
  EXPECT_EQ(record.variables["Thema"], "Empty");
  EXPECT_EQ(record.variables["LabSatz"], "<#lab_empty>") << "said on the page";
  EXPECT_EQ(record.variables["LabDeutsch"], "");
  EXPECT_FALSE(record.conditions["diktat"]);
  EXPECT_FALSE(record.conditions["normal"]);
  lab->Command("labnext");
  EXPECT_EQ(lab->CurrentSentence(), -1);
  EXPECT_EQ(record.shown.back(), "labor.htx");
}

TEST(ThemenListe, TopicListLinksTwoCharacterIndexesAndIsClearedAfterShowing) {
  LabRecord record;
  std::vector<TThema> topics;
  // Topic i gets i % 3 sentences, so topic 0 has none and topic 11 has two.
  for (int i = 0; i < 12; ++i) topics.push_back(Topic("T" + std::to_string(i), i % 3));
  topics[0].name = "#lab_food";
  auto lab = MakeLab(record, topics);
  lab->Command("lablist");
  ASSERT_EQ(record.shown, std::vector<std::string>{"laborliste.htx"});
  const std::string& list = record.listsWhileShown[0];
  // Position 0 means the list starts with this link. The index is padded with a blank to two
  // characters, "thema 0" beside "thema11", the width the thema command reads. The escape \xA7
  // ends before the "t", which is no hexadecimal digit.
  EXPECT_EQ(list.find("<a href=\"\xA7thema 0;lab\" ><#lab_food> [0]</a><br>"), 0u);
  EXPECT_NE(list.find("<a href=\"\xA7thema11;lab\" >T11 [2]</a><br>"), std::string::npos);
  EXPECT_EQ(record.variables["LabListe"], "");
}

TEST(ThemenListe, TopicsBeyondAHundredAreListedWithoutLinks) {
  LabRecord record;
  std::vector<TThema> topics;
  for (int i = 0; i < 101; ++i) topics.push_back(Topic("T" + std::to_string(i), 1));
  auto lab = MakeLab(record, topics);
  lab->ShowTopicList();
  const std::string& list = record.listsWhileShown[0];
  EXPECT_NE(list.find("thema99;lab\" >T99 [1]</a>"), std::string::npos);
  // Index 100 does not fit into two characters, so topic 99 is the last with a link and T100
  // appears as plain text.
  EXPECT_NE(list.find("<br>T100 [1]<br>"), std::string::npos);
}

TEST(ThemenListe, CommandsTable) {
  struct Case {
    const char* command;
    bool result;
    const char* shown;  // page shown, "" for none
    int topic;
  } cases[] = {
      {"thema 2", true, "labor.htx", 2},
      {"thema02xyz", true, "labor.htx", 2},
      {"thema1", true, "labor.htx", 1},
      {"thema", false, "", 0},
      {"themaxx", false, "", 0},
      {"thema-1", false, "", 0},
      {"thema 9", true, "labor.htx", 0},  // no such topic: stays
      {"labnext", true, "labor.htx", 0},
      {"lab#3+", true, "laborergebnis.htx", 0},
      {"lab+", true, "laborergebnis.htx", 0},
      {"lab-", true, "laborergebnis.htx", 0},
      {"-diktat", true, "", 0},
  };
  // A new lab for each row, so topic 0 is current before each command. IsLabCommand holds even for
  // "themaxx", which Command then turns down: it recognizes the form, not the value. For
  // "thema02xyz" the two characters after "thema" give 2 and the rest is ignored.
  for (const Case& c : cases) {
    LabRecord record;
    auto lab = MakeLab(record, {Topic("A", 3), Topic("B", 3), Topic("C", 3)});
    EXPECT_TRUE(TThemenListe::IsLabCommand(c.command)) << c.command;
    EXPECT_EQ(lab->Command(c.command), c.result) << c.command;
    EXPECT_EQ(record.shown.empty() ? std::string() : record.shown.back(), c.shown) << c.command;
    EXPECT_EQ(lab->CurrentTopic(), c.topic) << c.command;
  }
  // Bare "lab", "lab" at the end of a word and a switch of another name do not belong to the lab.
  EXPECT_FALSE(TThemenListe::IsLabCommand("lab"));
  EXPECT_FALSE(TThemenListe::IsLabCommand("exitlab"));
  EXPECT_FALSE(TThemenListe::IsLabCommand("+music"));
}

TEST(ThemenListe, ResultsAndOptionSwitches) {
  LabRecord record;
  auto lab = MakeLab(record, {Topic("A", 3)});
  lab->Command("lab#3+");
  EXPECT_EQ(record.variables["LabErgebnis"], "<#welldone>");
  lab->Command("lab-");
  EXPECT_EQ(record.variables["LabErgebnis"], "<#noway>");
  // Off first, then on, so both directions are seen whatever the option was before.
  for (const char* name : {"diktat", "deutsch", "autoread"}) {
    lab->Command(std::string("-") + name);
    EXPECT_FALSE(lab->Option(name)) << name;
    lab->Command(std::string("+") + name);
    EXPECT_TRUE(lab->Option(name)) << name;
  }
  // The switches change only the modes; the page shows them at the next sentence.
  record.conditions.clear();
  lab->Command("-deutsch");
  // An empty map means that the switch did not set a single condition on the host.
  EXPECT_TRUE(record.conditions.empty());
}

// The dictation's result is what the lab tells the learner's memory about the sentence.
TEST(LabEvidence, DictationRightAndWrongReachTheMemory) {
  test::TempFolder folder;
  TManualLearnClock clock(1767268800);
  TLearnerSession session(clock);
  session.Open({folder.Program() + "learners/", "Ann", "deutsch"});
  LabRecord record;
  // With one sentence in the topic, the four answers below all go to the same item.
  std::vector<TThema> topics{Topic("Zoo", 1)};
  // Built by hand because MakeLab always passes the session without a memory.
  TThemenListe lab(std::move(topics), {}, {}, std::make_unique<FakeLabHost>(record), 5, session);
  // As the dictation field reacts: right at the first attempt, after an almost-right one,
  // given up.
  lab.Command("lab#1+");
  lab.Command("lab#3+");
  lab.Command("lab-");
  lab.Command("lab-");
  TLearnerMemory& memory = *session.Memory();
  // The memory knows the sentence by its key, the first field, and not by the text being learned.
  std::optional<TLearnerMemory::THandle> item = memory.Find(TItemKind::Sentence, "Sentence 0.");
  ASSERT_TRUE(item.has_value());
  TItemState state = memory.State(*item);
  // "lab#1+" counts as right, "lab#3+" as almost, and each "lab-" as wrong.
  EXPECT_EQ(state.right, 1);
  EXPECT_EQ(state.almost, 1);
  EXPECT_EQ(state.wrong, 2);
  EXPECT_TRUE(state.fsrs.has_value());
}

}  // namespace
}  // namespace kiv
