#include <gtest/gtest.h>

#include <set>
#include <string>

#include "learn/learner_file_name.h"

namespace kiv {
namespace {

bool SafeName(const std::string& name) {
  if (name.empty() || name.size() > 64 || name[0] == '.' || name[0] == '-') return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.')) return false;
  return name.find("..") == std::string::npos;
}

TEST(LearnerFileNameTest, StaysInItsFolderAndNeverCollides) {
  const std::string names[] = {
      "Anna", "anna", "ANNA", "anna!", "anna?", "anna ", " anna", "\xC4nna", "\xE4nna",  // case, outside the safe set
      "../../x", "..", ".", "/etc/passwd", "a/b", "a\\b", "CON", "con", "NUL", "",
      std::string(300, 'a'), std::string(300, 'a') + "b", std::string("a\0b", 3), "a\nb", "learner"};
  std::set<std::string> files;
  for (const std::string& n : names) {
    std::string file = LearnerFileName(n);
    SCOPED_TRACE(file);
    EXPECT_TRUE(SafeName(file));
    EXPECT_TRUE(file.ends_with(".db"));
    EXPECT_TRUE(files.insert(file).second) << "collides";
    EXPECT_EQ(LearnerFileName(n), file);  // the same learner finds the same file
    EXPECT_NE(LearnerFileName(n, 1), file);
  }
}

TEST(LearnerFileNameTest, KeepsTheNamesOfExistingFiles) {
  // A learner's file is found by its name in every later version: the hash never changes.
  EXPECT_EQ(LearnerFileName("Anna"), "anna-" "1469cb8acbe9449b" ".db");
  EXPECT_EQ(LearnerFileName("../../x"), "______x-" "0e455557190c67fd" ".db");
  EXPECT_EQ(LearnerFileName(""), "learner-cbf29ce484222325.db");
}

}  // namespace
}  // namespace kiv
