#include "sound/sound_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/param_names.h"

namespace kiv {
namespace {

struct NameCase {
  const char* word;
  const char* expected;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << '"' << c.word << '"'; }

class SoundNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SoundNameTest, MapsWordToFileName) {
  EXPECT_EQ(SoundName(GetParam().word), GetParam().expected) << "word: " << GetParam().word;
}

INSTANTIATE_TEST_SUITE_P(
    Words, SoundNameTest,
    ::testing::Values(
        NameCase{"Was ist das?", "Was ist das"},
        NameCase{"Haus [das]", "Haus"},
        NameCase{"Hallo!", "Hallo"},
        NameCase{"Baum", "Baum"},
        NameCase{"", ""},
        // Spanish marks at both ends (Windows-1252 0xBF and 0xA1).
        NameCase{"\xBFQu\xE9 es?", "Qu\xE9 es"},
        NameCase{"\xA1Hola!", "Hola"},
        // Every unfit character inside a word becomes "_".
        NameCase{"a\"b!c?d.e:f*g/h\\i|j<k>l", "a_b_c_d_e_f_g_h_i_j_k_l"},
        NameCase{"z.B. hier", "z_B_ hier"},
        // Only the first bracket pair goes, and only when "[" comes first.
        NameCase{"der [m] Tisch [alt]", "der Tisch [alt]"},
        NameCase{"a] b [c", "a] b [c"},
        NameCase{"[nur Notiz]", ""},
        // Removing the note can leave a double blank: one blank of the first goes.
        NameCase{"gro\xDF [adj]  Haus", "gro\xDF  Haus"},
        NameCase{"a  b  c", "a b  c"},
        // Underscores at the ends go after trimming, then the rest is trimmed again.
        NameCase{"Hallo !", "Hallo"},
        NameCase{"? Frage", "Frage"},
        NameCase{"__x__", "x"},
        NameCase{"  Leer  ", "Leer"},
        NameCase{"...", "" }),
    test::ParamName());

TEST(WordSoundFile, JoinsFolderNameAndExtension) {
  EXPECT_EQ(WordSoundFile("/data/obj/Deutsch/", "Was ist das?"),
            "/data/obj/Deutsch/voc/Was ist das.mp3");
}

}  // namespace
}  // namespace kiv
