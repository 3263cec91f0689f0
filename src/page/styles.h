// Named styles (FONT ID, applied with "+" tags) and image maps (MAP, AREA).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "page/format.h"

namespace kiv {

struct TXStyle {
  std::string name;       // as written in ID
  tStylePart stylePart;
  int lineSpacing = 0;    // LINESPACE n given before ID (n itself)
  int tracking = 0;       // TRACKING given before ID
};

class TXStyleList {
 public:
  TXStyle& Add(std::string name);
  // Index of the last style with exactly this name, -1 when none.
  int FindStyle(std::string_view name) const;
  int Count() const { return static_cast<int>(items_.size()); }
  TXStyle& operator[](int i) { return *items_[static_cast<std::size_t>(i)]; }
  const TXStyle& operator[](int i) const { return *items_[static_cast<std::size_t>(i)]; }

 private:
  std::vector<std::unique_ptr<TXStyle>> items_;
};

struct tArea {
  std::uint8_t shape = 0;  // 0 = rectangle
  std::string target;      // link name
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

using tAreaList = std::vector<std::unique_ptr<tArea>>;

struct tMap {
  std::string name;
  tAreaList areas;
};

class tMapList {
 public:
  tMap& AddMap(std::string name);
  // Index of the last map with exactly this name, -1 when none.
  int FindMap(std::string_view name) const;
  int Count() const { return static_cast<int>(items_.size()); }
  tMap& operator[](int i) { return *items_[static_cast<std::size_t>(i)]; }
  const tMap& operator[](int i) const { return *items_[static_cast<std::size_t>(i)]; }
  tMap* Last() { return items_.empty() ? nullptr : items_.back().get(); }
  void Clear() { items_.clear(); }

 private:
  std::vector<std::unique_ptr<tMap>> items_;
};

}  // namespace kiv
