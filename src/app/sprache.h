// The interface texts of the chosen interface language, looked up by "#" keys, and the
// lists of available interface languages.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kiv {

struct App;

class TSprache {
 public:
  // Loads program folder + "interface/" + name + ".txt" when a name is given.
  explicit TSprache(App& app, const std::string& name = {});

  // Loads an interface file by its full path. A missing file, or one without a single text
  // (empty or not an interface file), is reported ("#err_open", in the texts loaded so far)
  // and changes nothing; false then. Sets the interface language name to the file name up
  // to its first ".".
  bool Load(const std::string& fileName);

  // The text for key ("#" included), compared without regard to case; empty when missing.
  void Translate(std::string_view key, std::string& text) const;
  std::string Translate(std::string_view key) const;

  // Appends the list of interface languages: links with greetings for the welcome page, or
  // names with the current one underlined for the options page.
  void BuildInterfaceList(bool forOptions, std::string& markup) const;

  std::size_t Count() const { return keys_.size(); }
  const std::vector<std::string>& Keys() const { return keys_; }
  const std::vector<std::string>& Values() const { return values_; }

 private:
  App& app_;
  std::vector<std::string> keys_;
  std::vector<std::string> values_;
  std::unordered_map<std::string, std::size_t> index_;  // lower-case key -> first position
};

// At start: a chosen interface file without texts would leave every text blank. The choice
// is dropped, so the welcome page offers the languages again; the problem goes to app.notes
// and into a message box in the first interface language whose file works.
void DropBrokenInterface(App& app);

// Interface files larger than this are not read.
inline constexpr std::size_t kMaxInterfaceFileBytes = 64u << 20;

}  // namespace kiv
