/*
 * Runs a vocabulary quiz on top of the learner's memory and writes its pages as markup. The
 * constructor ties memory handles to object indexes; Next then turns the handle the memory
 * proposes into an object, a mode and choices, which QuestionMarkup renders. Answer records the
 * outcome and raises one of three counters. Their sum, Asked(), ends the round, selects the next
 * mode and numbers the typing page, so the calls must alternate between Next and Answer.
 */
#include "app/review_round.h"

#include <algorithm>

#include "games/objectbase.h"
#include "learn/learn_clock.h"

namespace kiv {

namespace {

// Shared by the question and summary pages. The header reaches down to y = 72, and the boxes the
// pages add start at 90 or lower.
constexpr const char* kPageHead =
    "<body bgcolor=#eaf1f8 text=#1d3557 link=#1f4e79><font face=\"Verdana,Arial\">"
    "<box coords=0,0,800,72 color=#2f5d8a>"
    "<box coords=24,16,540,50><font size=6 color=#ffffff><b>$[#rev_title]</b></font>"
    "<box coords=580,24,196,40 align=right><font size=3 link=#ffffff flash=#ffd166>"
    "<a href=\"menu.htx\">$[#menu]</a></font>";

// A word as an attribute value: a quote would end the value.
std::string AttributeText(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
  return text;
}

}  // namespace

TReviewRound::TReviewRound(TLearnerMemory& memory, TXObjectbase& base, std::mt19937& random, int newPerDay)
    : memory_(memory), base_(base), random_(random), newPerDay_(newPerDay) {
  for (int i = 0; i < base_.Count(); ++i) {
    const TXObject& o = base_.Object(i);
    // Only the first word counts here. An object skipped now can be neither asked nor offered as a
    // choice, since both draw on objectOf_.
    if (o.Picture.empty() || o.Words[0].empty()) continue;
    TLearnerMemory::THandle h = memory_.Item(TItemKind::Word, o.ID, o.Words[0], o.Classes.empty() ? "" : o.Classes[0]);
    objectOf_[h] = i;
  }
}

int TReviewRound::Next() {
  // Cleared before any return, so that after a -1 QuestionMarkup gives an empty string and Answer
  // does nothing.
  current_ = -1;
  handle_ = -1;
  if (Asked() >= kReviewRoundLength) return -1;
  std::optional<TLearnerMemory::THandle> h = memory_.NextReview(newPerDay_);
  if (!h) return -1;
  auto found = objectOf_.find(*h);
  // An item of the memory that is no picture word here (a lab sentence) is not asked.
  if (found == objectOf_.end()) return -1;
  handle_ = *h;
  current_ = found->second;
  // The three ways take turns; a choice needs three other words to choose among.
  mode_ = static_cast<TReviewMode>(Asked() % 3);
  // The enum's order sets the turns: 0, 1 and 2 answers give Type, HearPickPicture and
  // SeePickWord, and 3 gives Type again. Old choices go in each case, as Type offers none.
  choices_.clear();
  if (mode_ != TReviewMode::Type) {
    std::vector<int> others;
    // Objects with the same first word as the current one stay out, or two choices could look
    // equally right.
    for (const auto& [handle, object] : objectOf_)
      if (object != current_ && base_.Object(object).Words[0] != base_.Object(current_).Words[0]) others.push_back(object);
    std::sort(others.begin(), others.end());  // the map's order is no order: draws repeat
    std::shuffle(others.begin(), others.end(), random_);
    if (others.size() < 3) {
      mode_ = TReviewMode::Type;
    } else {
      choices_ = {current_, others[0], others[1], others[2]};
      // The first shuffle picked the wrong answers; this one moves the right answer away from the
      // front.
      std::shuffle(choices_.begin(), choices_.end(), random_);
    }
  }
  return current_;
}

void TReviewRound::Answer(TOutcome outcome) {
  // The handle is dropped at the end, so a second answer to the same question is not counted.
  // current_ stays until the next call of Next.
  if (handle_ < 0) return;
  memory_.Record(handle_, outcome);
  const TTally tally = EvidenceOf(outcome).tally;
  if (tally == TTally::Right) ++right_;
  else if (tally == TTally::Almost) ++almost_;
  else ++wrong_;
  // Read after Record, so that this is the new due day and not the one that brought the word up.
  const int due = memory_.State(handle_).due;
  // The -1 start value needs its own case, since min would keep it. Due days 12 and then 9 give
  // 12, then 9.
  nextDue_ = nextDue_ < 0 ? due : std::min(nextDue_, due);
  handle_ = -1;
}

std::string TReviewRound::QuestionMarkup() const {
  if (current_ < 0) return {};
  const TXObject& o = base_.Object(current_);
  std::string text = kPageHead;
  if (mode_ == TReviewMode::HearPickPicture) {
    const std::string sound = base_.SoundFileOf(current_);
    text += "<box coords=100,90,600,30 align=center><font size=3 link=#1f4e79 flash=#e76f51>";
    if (!sound.empty()) text += "<a href=\"" + sound + "\">";
    text += "$[#rev_hear]";
    if (!sound.empty()) text += "</a>";
    text += "</font>";
    // Four choices fill two columns and two rows: i = 3 gives x = 130 + 280 = 410 and y = 130 +
    // 190 = 320.
    for (std::size_t i = 0; i < choices_.size(); ++i) {
      const TXObject& c = base_.Object(choices_[i]);
      text += "<box coords=" + std::to_string(130 + 280 * static_cast<int>(i % 2)) + "," +
              std::to_string(130 + 190 * static_cast<int>(i / 2)) + ",240,160 align=left>";
      // The link carries the object's ID, so the shuffled position does not matter. The escape
      // \xA7 ends at the r; a letter from a to f there would be read as part of it.
      text += "<a href=\"\xA7revpick=" + c.ID + "\"><img src=\"img\\" + c.Picture + "\"></a>";
    }
    text += '\0';
    return text;
  }
  if (mode_ == TReviewMode::SeePickWord) {
    text += "<box coords=280,90,240,160 align=left><img src=\"img\\" + o.Picture + "\">";
    text += "<box coords=100,270,600,30 align=center><font size=3>$[#rev_pick]</font>";
    text += "<box coords=250,310,300,200 align=center><font size=5 linespace=8 link=#1f4e79 flash=#e76f51>";
    for (int choice : choices_) {
      const TXObject& c = base_.Object(choice);
      text += "<a href=\"\xA7revpick=" + c.ID + "\">" + c.Words[0] + "</a><br>";
    }
    text += "</font>";
    text += '\0';
    return text;
  }
  text += "<box coords=280,100,240,160 align=left><img src=\"img\\" + o.Picture + "\">";
  text += "<box coords=100,280,600,30 align=center><font size=3>$[#rev_type]</font>";
  // The field stands where its coordinates say, whatever box comes before it.
  text += "<font size=5><edit coords=250,330,300,40 lsg=\"" + AttributeText(o.Words[0]) +
          "\" reaction=\"rev\" color=#fffbea></font>";
  text += "<box coords=100,400,600,30 align=center><font size=2 color=#6c7a89>" + std::to_string(Asked() + 1) +
          "</font>";
  text += '\0';
  return text;
}

std::string NothingToReviewMarkup() {
  // The added '\0' is a real character that the string's size includes, as on the other pages.
  return std::string(kPageHead) + "<box coords=150,110,500,300 align=left><font size=4>$[#rev_none]</font>" + '\0';
}

std::string TReviewRound::SummaryMarkup() const {
  std::string text = kPageHead;
  text += "<box coords=150,110,500,300 color=#ffffff bcolor=#c9d6e6 bwidth=1 radius=18>";
  text += "<box coords=180,130,440,260 align=left><font size=4 linespace=10>";
  if (Asked() == 0) {
    text += "$[#rev_none]";
  } else {
    text += "<b>$[#rev_done]</b><br>";
    text += "<font color=#2e7d32>$[#rev_right] " + std::to_string(right_) + "</font><br>";
    text += "<font color=#b26a00>$[#rev_almost] " + std::to_string(almost_) + "</font><br>";
    text += "<font color=#c62828>$[#rev_wrong] " + std::to_string(wrong_) + "</font><br>";
    char day[16];
    // Reached only after an answer, when nextDue_ has been set. The text is copied into a string
    // at once, so the local buffer may go.
    text += "$[#rev_next] " + std::string(DayText(nextDue_, day));
  }
  text += "</font>";
  text += '\0';
  return text;
}

}  // namespace kiv
