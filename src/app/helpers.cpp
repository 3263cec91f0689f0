/*
 * Turns program state into text, markup and sound for the interface. A message passes from its key
 * through translation and line breaking to FormatMessage, which scans the text itself and has
 * ArgText render the arguments, with FixedText for decimals. BuildLanguageList also updates the
 * settings, so it has to run before learningLanguage or learningLanguageCount is read. Sounds go
 * through app.playSound and are dropped while that is unset.
 */
#include "app/helpers.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "app/app.h"
#include "app/data_folders.h"
#include "app/sprache.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/system.h"

namespace kiv {

namespace {

std::string FixedText(double v, int precision) {
  // The longest result is a sign, 301 digits, a point, 50 decimals and the terminator: 354 bytes.
  char buf[400];
  // The format is ours; only the number comes from outside. Huge values are capped so the
  // buffer always suffices.
  if (!(v == v)) return "NAN";
  if (v > 1e300) v = 1e300;
  if (v < -1e300) v = -1e300;
  std::snprintf(buf, sizeof buf, "%.*f", std::clamp(precision, 0, 50), v);
  return buf;
}

std::string ArgText(const MessageArg& arg, char type, int precision) {
  if (const auto* s = std::get_if<std::string>(&arg)) return *s;
  if (const auto* i = std::get_if<long long>(&arg)) {
    // The argument's own type decides how it is read, the placeholder only how it looks: the
    // integer 5 under "%f" gives "5.00".
    if (type == 'f' || type == 'n' || type == 'e' || type == 'g')
      return FixedText(static_cast<double>(*i), precision < 0 ? 2 : precision);
    if (type == 'x') {
      char buf[32];
      // Negative numbers come out as their 64-bit two's complement, so -1 gives sixteen F digits.
      auto r = std::to_chars(buf, buf + sizeof buf, static_cast<unsigned long long>(*i), 16);
      return UpperCase(std::string(buf, r.ptr));
    }
    return std::to_string(*i);
  }
  double d = std::get<double>(arg);
  // The cast cuts toward zero: 2.9 under "%d" gives "2".
  if (type == 'd' || type == 'u' || type == 'x') return std::to_string(static_cast<long long>(d));
  return FixedText(d, precision < 0 ? 2 : precision);
}

}  // namespace

std::string FormatMessage(std::string_view text, const std::vector<MessageArg>& args) {
  std::string out;
  std::size_t next = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '%') {
      out += '%';
      i += 2;
      continue;
    }
    // % [index:] [-] [width] [.precision] type
    std::size_t j = i + 1;
    auto readNumber = [&](int& value) {
      bool any = false;
      value = 0;
      while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
        // The cap keeps the next multiplication by ten within int, however many digits the text
        // holds.
        value = std::min(value * 10 + (text[j] - '0'), 100000);
        ++j;
        any = true;
      }
      return any;
    };
    int index = -1, width = 0, precision = -1, number = 0;
    bool left = false;
    std::size_t save = j;
    // Digits are an index only when a colon follows. "%1:s" takes args[1], while "%5d" finds no
    // colon, goes back to the 5 and reads it again as the width.
    if (readNumber(number) && j < text.size() && text[j] == ':') {
      index = number;
      ++j;
    } else {
      j = save;
    }
    if (j < text.size() && text[j] == '-') {
      left = true;
      ++j;
    }
    readNumber(width);
    if (j < text.size() && text[j] == '.') {
      ++j;
      // readNumber sets the value to 0 first, so a point without digits means precision 0, not the
      // default of two decimals.
      readNumber(precision);
    }
    char type = j < text.size() ? ToLower1252(text[j]) : '\0';
    bool known = type == 's' || type == 'd' || type == 'u' || type == 'f' || type == 'n' ||
                 type == 'x' || type == 'e' || type == 'g';
    std::size_t argIndex = index >= 0 ? static_cast<std::size_t>(index) : next;
    if (!known || argIndex >= args.size()) {
      // Not a placeholder we can fill: keep the text as written.
      out.append(text.substr(i, (known ? j + 1 : j) - i));
      // An unknown type character is not consumed but scanned again as ordinary text: in "100% of"
      // only the "%" is copied here. The argument counter stays where it was.
      i = known ? j + 1 : j;
      continue;
    }
    std::string value = ArgText(args[argIndex], type, precision);
    // For strings the precision is a maximum length in bytes: "%.3s" turns "house" into "hou".
    if (type == 's' && precision >= 0 && static_cast<std::size_t>(precision) < value.size())
      value.resize(static_cast<std::size_t>(precision));
    width = std::min(width, 1000);
    if (static_cast<int>(value.size()) < width) {
      std::string pad(static_cast<std::size_t>(width) - value.size(), ' ');
      value = left ? value + pad : pad + value;
    }
    out += value;
    // Counting goes on from an explicit index: in "%1:s %s" the second placeholder takes args[2].
    next = argIndex + 1;
    i = j + 1;
  }
  return out;
}

int ShowKeyMessage(App& app, std::string_view text, const std::vector<MessageArg>& args,
                   unsigned flags) {
  return ShowKeyMessage(app, app.sprache.get(), text, args, flags);
}

int ShowKeyMessage(App& app, const TSprache* texts, std::string_view text,
                   const std::vector<MessageArg>& args, unsigned flags) {
  if (app.settings.interfaceLanguage.empty()) return IDCANCEL;
  std::string message(text);
  if (!message.empty() && message[0] == '#')
    message = texts ? texts->Translate(message) : std::string();
  // Breaks are made after translation but before the arguments go in, so a "|" inside an argument
  // stays. Without arguments FormatMessage is skipped and "%%" remains doubled.
  std::replace(message.begin(), message.end(), '|', '\r');
  if (!args.empty()) message = FormatMessage(message, args);
  if (flags == 0) flags = MB_ICONWARNING | MB_OK;
  return ShowMessageBox(message, "*kiv626", flags);
}

std::string BuildLanguageList(App& app, std::string_view marked) {
  Settings& s = app.settings;
  std::vector<std::string> names;
  for (const std::string& folder : LanguageDataFolders(s)) {
    std::vector<std::string> files;
    ListFiles(folder, &files, ".txt");
    for (const std::string& f : files) {
      std::string name = f.substr(0, f.size() - 4);
      // A language present in both folders is listed once.
      bool known = std::any_of(names.begin(), names.end(),
                               [&](const std::string& n) { return SameText(n, name); });
      if (!name.empty() && !known && DirectoryExists(folder + name)) names.push_back(name);
    }
  }
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
  s.learningLanguageCount = static_cast<int>(names.size());
  // This precedes the early return, so with no language installed the setting ends up empty;
  // otherwise the default refills it below.
  if (!s.learningLanguage.empty() &&
      std::none_of(names.begin(), names.end(),
                   [&](const std::string& n) { return SameText(n, s.learningLanguage); }))
    s.learningLanguage.clear();
  if (names.empty()) return {};

  std::string markup = "<font color=#999999>";
  std::string markedLower = LowerCase(marked);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) markup += " | ";
    if (LowerCase(names[i]) == markedLower)
      markup += "<u>" + names[i] + "</u>";
    else
      markup += "<a href=\"\xA7[lang=" + names[i] + "]\">" + names[i] + "</a>";
  }
  if (s.defaultLearningLanguage.empty()) s.defaultLearningLanguage = names.front();
  if (s.learningLanguage.empty()) s.learningLanguage = s.defaultLearningLanguage;
  return markup;
}

std::string VersionString() {
  int parts[4] = {0, 0, 0, 0};
  std::string v = VersionString4();
  const char* p = v.data();
  const char* end = v.data() + v.size();
  // Parts that are missing keep their 0: "2.1" gives "2.100".
  for (int& part : parts) {
    auto r = std::from_chars(p, end, part);
    p = r.ptr;
    if (p < end && *p == '.') ++p;
  }
  return std::to_string(parts[0]) + "." + std::to_string(parts[1]) + std::to_string(parts[2]) +
         std::to_string(parts[3]);
}

void PlayFile(App& app, const std::string& fileName, std::string_view kind) {
  if (fileName.empty()) return;
  if (app.playSound) app.playSound(fileName);
}

void PlayEffect(App& app, const std::string& name) {
  std::string path = app.settings.programFolder + "sound/" + name;
  if (FileExists(path)) PlayFile(app, path, "fx");
}

}  // namespace kiv
