// Link and file names to paths. Names from pages may use "\" or "/"; paths use "/".
// A leading "/" is absolute; a leading "\" is relative to the page folder.
#include "page/page_document.h"
#include "platform/files.h"

namespace kiv {

std::string TPageDocument::ResolvePath(std::string_view nameIn) const {
  if (nameIn.empty()) return std::string();
  std::string name(nameIn);
  bool star = false;
  if (name.front() == '*') {
    star = true;
    name.erase(0, 1);
  }
  if (std::size_t at = name.find('@'); at != std::string::npos) name.erase(at);
  if (name.size() >= 2 && name[0] == 'e' && name[1] == 'x') {
    std::size_t f = name.find("file=");
    if (f == std::string::npos) return std::string();
    name.erase(0, f + 5);
    if (std::size_t blank = name.find(' '); blank != std::string::npos) name.erase(blank);
  }

  std::string folder = xPath_;
  std::string result;
  if (!name.empty() && name.front() == '\\') {
    // Relative to the page folder.
    if (!folder.empty() && folder.back() == '/') folder.pop_back();
    result = folder + NormalizeSlashes(name);
  } else {
    name = NormalizeSlashes(name);
    if (!name.empty() && name.front() == '/') {
      result = name;
    } else if (name.find("../") == std::string::npos) {
      result = folder + name;
    } else {
      while (name.compare(0, 3, "../") == 0) {
        name.erase(0, 3);
        if (folder == "/") continue;  // nothing above the root
        if (!folder.empty() && folder.back() == '/') folder.pop_back();
        std::size_t slash = folder.rfind('/');
        folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
      }
      result = folder + name;
    }
  }
  if (star) result.insert(0, "*");
  return result;
}

}  // namespace kiv
