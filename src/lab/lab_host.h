// What the lab needs from the page it fills: variables, conditions, showing a page file,
// interface texts and reporting a lab file it cannot open.
#pragma once

#include <string>

namespace kiv {

class TLabHost {
 public:
  virtual ~TLabHost() = default;
  virtual void SetVariable(const std::string& name, const std::string& value) = 0;
  virtual void SetCondition(const std::string& name, bool on) = 0;
  virtual void ShowPage(const std::string& fileName) = 0;
  // The interface text of a "#" key.
  virtual std::string InterfaceText(const std::string& key) const = 0;
  // Shows "#err_open" with the file name.
  virtual void ReportOpenFailure(const std::string& fileName) = 0;
};

}  // namespace kiv
