/*
 * Turns one command text into the dispatcher action that runs it. TCommandDispatcher::RunOne asks
 * for the rule; the table is walked from top to bottom, each row is tested against the text, and
 * the first hit is handed back. RunOne then calls the row's member function with the whole
 * command, so an action cuts out its own argument, as in "mem=2/3". The table is constant and
 * lives for the rest of the run, so no call has to come before another.
 */
#include "app/command_table.h"

#include "app/command_dispatcher.h"

namespace kiv {

// Prefix also accepts the bare prefix: "lang=" matches with nothing behind it, so the actions have
// to cope with a missing argument. The last two kinds never read rule.text; changing it in their
// rows changes nothing.
bool RuleMatches(const CommandRule& rule, std::string_view command) {
  switch (rule.kind) {
    case RuleKind::Exact:
      return command == rule.text;
    case RuleKind::Prefix:
      return command.starts_with(rule.text);
    // Lets through any second character, "sx" as well as "s1"; the action itself drops all but '1'
    // to '4'.
    case RuleKind::SensoField:
      return command.size() == 2 && command[0] == 's';
    case RuleKind::LabPassed:
      // "lab+" is the shortest match. "lab-" fails on its last character and goes on to its own
      // row.
      return command.size() > 3 && command.starts_with("lab") && command.back() == '+';
  }
  return false;
}

// A friend of the dispatcher, since the actions whose addresses it takes are private. A new exact
// command must stand above any prefix that also fits it, or its row is never reached.
std::span<const CommandRule> CommandRules() {
  using D = TCommandDispatcher;
  using K = RuleKind;
  // The order decides: "hmcont" before the "hm" prefix, "senso" before the senso fields.
  static const CommandRule rules[] = {
      {1, K::Exact, "name", &D::Name},
      {2, K::Exact, "noname", &D::NoName},
      {3, K::Exact, "retry", &D::Retry},
      {4, K::Exact, "bgr", &D::Background},
      {5, K::Exact, "super", &D::Super},
      {6, K::Exact, "senso", &D::Senso},
      {7, K::Exact, "sensoscore", &D::SensoScore},
      {8, K::Exact, "halt", &D::Halt},
      {9, K::SensoField, "s", &D::SensoField},
      {10, K::Prefix, "snd=", &D::Sound},
      {11, K::Prefix, "obj=", &D::Obj},
      {12, K::Prefix, "class=", &D::Class},
      {13, K::Exact, "hangman", &D::HangmanStart},
      {14, K::Exact, "hmcont", &D::HangmanContinue},
      {15, K::Exact, "hmfree", &D::HangmanFree},
      {16, K::Exact, "hmgiveup", &D::HangmanGiveUp},
      {17, K::Exact, "hmstop", &D::HangmanStop},
      {18, K::Prefix, "hm", &D::HangmanGuess},
      {19, K::Exact, "vclick", &D::VegasClick},
      {20, K::Exact, "stop", &D::VegasStop},
      {21, K::Exact, "vegas", &D::VegasStart},
      {22, K::Exact, "autolog", &D::AutoLog},
      {23, K::Exact, "+autolog", &D::AutoLogOn},
      {24, K::Exact, "-autolog", &D::AutoLogOff},
      {25, K::Exact, "+deutsch", &D::LabCommand},
      {26, K::Exact, "-deutsch", &D::LabCommand},
      {27, K::Exact, "+diktat", &D::LabCommand},
      {28, K::Exact, "-diktat", &D::LabCommand},
      {29, K::Exact, "+autoread", &D::LabCommand},
      {30, K::Exact, "-autoread", &D::LabCommand},
      {31, K::Exact, "lab", &D::Lab},
      {32, K::Exact, "exitlab", &D::ExitLab},
      {33, K::LabPassed, "lab", &D::LabCommand},
      {34, K::Exact, "lab-", &D::LabCommand},
      {35, K::Exact, "labnext", &D::LabCommand},
      {36, K::Exact, "lablist", &D::LabCommand},
      {37, K::Prefix, "thema", &D::LabCommand},
      {38, K::Exact, "ram", &D::Ram},
      {39, K::Exact, "ramscore", &D::RamScore},
      {40, K::Exact, "newgame", &D::NewGame},
      {41, K::Prefix, "mem=", &D::Mem},
      {42, K::Exact, "memory", &D::Memory},
      {43, K::Prefix, "sspeed", &D::SuperSpeed},
      {44, K::Prefix, "mp3vol", &D::MusicVolume},
      {45, K::Prefix, "smodus", &D::SuperMode},
      {46, K::Exact, "languages", &D::Languages},
      {47, K::Prefix, "lang=", &D::Lang},
      {48, K::Prefix, "intl=", &D::Intl},
      {49, K::Exact, "interface", &D::Interface},
      {50, K::Prefix, "vspeed", &D::VegasSpeed},
      {51, K::Exact, "mp3test", &D::MusicToggle},
      {52, K::Exact, "mp3dir", &D::MusicFolder},
      {53, K::Exact, "startup", &D::Startup},
      {54, K::Exact, "gaps", &D::Gaps},
      {55, K::Prefix, "gap=", &D::Gap},
      {56, K::Exact, "musicstop", &D::MusicStop},
      {57, K::Exact, "unshort", &D::Unshort},
      {58, K::Exact, "unregistry", &D::Unregistry},
      {59, K::Exact, "end", &D::End},
      {60, K::Exact, "recorder", &D::RecorderModel},
      {61, K::Exact, "+adaptive", &D::AdaptiveOn},
      {62, K::Exact, "-adaptive", &D::AdaptiveOff},
      {63, K::Exact, "review", &D::ReviewStart},
      {64, K::Prefix, "rev#", &D::ReviewAnswer},
      {65, K::Exact, "rev-", &D::ReviewAnswer},
      {66, K::Prefix, "revpick=", &D::ReviewAnswer},
      {67, K::Exact, "memexport", &D::ExportMemory},
  };
  return rules;
}

// For "hmstop" the exact row 17 answers before the "hm" prefix in row 18 is tried; "hma" passes
// the exact rows and reaches 18 as a guess of "a". An empty command matches no row.
const CommandRule* FindCommandRule(std::string_view command) {
  // Taken by reference, because the address returned must point into the static table and not at a
  // loop copy.
  for (const CommandRule& rule : CommandRules())
    if (RuleMatches(rule, command)) return &rule;
  return nullptr;
}

}  // namespace kiv
