// Small shared operations: the program's message box, the learning-language list, the
// version, file listing, key/value splitting and the sound shortcuts.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/encoding.h"  // SplitKeyValue
#include "platform/files.h"

namespace kiv {

struct App;
class TSprache;

using MessageArg = std::variant<std::string, long long, double>;

// Fills "%s", "%d", "%f" (also "%.Nf", "%%") from args, in order. The text is never handed
// to printf, so a "%" in an interface text cannot do harm: a placeholder without a matching
// argument is kept as written.
std::string FormatMessage(std::string_view text, const std::vector<MessageArg>& args);

// The program's message box. Silent and answering 2 (cancel) while no interface language is
// set. Texts beginning with "#" are interface-text keys; "|" breaks lines; args (when given)
// fill the placeholders. Flags 0 mean a warning icon with an OK button.
int ShowKeyMessage(App& app, std::string_view text, const std::vector<MessageArg>& args = {},
                   unsigned flags = 0);
// The same with the texts given (an interface file reports its own problems with the texts
// it has so far, before it becomes the program's).
int ShowKeyMessage(App& app, const TSprache* texts, std::string_view text,
                   const std::vector<MessageArg>& args, unsigned flags);

// Markup of the installed learning languages; `marked` is underlined instead of linked.
// Also counts them, drops a learning language that is not installed and picks the first
// one when none is set.
std::string BuildLanguageList(App& app, std::string_view marked);

// "major.minor" followed by release and build digits: 2.1.0.3 gives "2.103".
std::string VersionString();


// Plays a file through the shared player at full volume; kind is bookkeeping only.
void PlayFile(App& app, const std::string& fileName, std::string_view kind = {});
// Plays program folder + "sound/" + name when it exists.
void PlayEffect(App& app, const std::string& name);

}  // namespace kiv
