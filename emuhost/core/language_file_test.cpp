/*
 * Tests the message-file parser on inline text, the module's shipped files in LANGUAGE_DIR, and
 * the choice of language in a scratch folder of small generated files.
 */
#include "emuhost/core/language_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(LanguageFileParsing, SkipsCommentsAndEmptyLinesAndToleratesCrLf) {
  LanguageFile file;
  std::string error;
  ASSERT_TRUE(ParseLanguageFile("// head\r\n\r\n.Language=Russian,Russian (x)\r\n"
                                "// between\r\n\"one\"\r\n\r\n  \"two words\"  \r\n\"\"\r\n",
                                file, error))
      << error;
  EXPECT_EQ(file.name, "Russian");
  EXPECT_EQ(file.description, "Russian (x)");
  // The indented quoted line is trimmed before its quotes are checked, and the last line of two
  // quotes is a real empty message.
  EXPECT_EQ(file.messages, (std::vector<std::string>{"one", "two words", ""}));
}

TEST(LanguageFileParsing, RefusesWhatIsNoMessageFile) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"\"text before header\"\n", "line 1: expected .Language="},
      {".Language=English,English\n\"ok\"\nunquoted\n", "line 3: message not in double quotes"},
      {".Language=English,English\n\"unterminated\n", "line 2: message not in double quotes"},
      {"// only a comment\n", "no .Language line"},
  };
  for (const Case& c : cases) {
    LanguageFile file;
    std::string error;
    EXPECT_FALSE(ParseLanguageFile(c.text, file, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(ModuleLanguageFiles, BothHoldEveryMessageInTheirCodePage) {
  struct Case {
    const char* file;
    const char* name;
    std::string recycleBin;  // message 16 in the file's code page
  } cases[] = {
      {"RecycleEng.lng", "English", "Recycle Bin"},
      {"RecycleRus.lng", "Russian", "\x8A\xAE\xE0\xA7\xA8\xAD\xA0"},  // "Корзина" in 866
  };
  for (const Case& c : cases) {
    LanguageFile file;
    std::string error;
    ASSERT_TRUE(LoadLanguage(LANGUAGE_DIR, c.name, file, error)) << error;
    EXPECT_EQ(file.name, c.name);
    // A missing or empty message in either file fails here, by the count or by its index.
    EXPECT_EQ(file.messages.size(), 51u) << c.file;
    EXPECT_EQ(file.messages[16], c.recycleBin) << c.file;
    for (size_t i = 0; i < file.messages.size(); ++i) {
      EXPECT_FALSE(file.messages[i].empty()) << c.file << " message " << i;
    }
  }
}

class LanguageChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name carries the run's random seed and the test's name, so separate tests and
    // runs never share files; TearDown removes it.
    folder_ = std::filesystem::temp_directory_path() /
              ("lngtest-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  void Write(const char* name, const char* language) {
    // Each generated file uses the language as its name, its description and its one message.
    std::ofstream(folder_ / name) << ".Language=" << language << "," << language << "\n\"" << language
                                  << "\"\n";
  }
  std::string Chosen(const char* wanted) {
    LanguageFile file;
    std::string error;
    EXPECT_TRUE(LoadLanguage(folder_.string(), wanted, file, error)) << error;
    return file.name;
  }
  std::filesystem::path folder_;
};

TEST_F(LanguageChoice, WantedElseEnglishElseFirstInNameOrder) {
  Write("b.lng", "German");
  Write("c.lng", "Polish");
  // German wins over Polish only because b.lng sorts before c.lng.
  EXPECT_EQ(Chosen("English"), "German");  // no English: the first file
  Write("z.lng", "English");
  EXPECT_EQ(Chosen("Polish"), "Polish");
  EXPECT_EQ(Chosen("polish"), "Polish");
  // Russian is absent, so English is chosen even though z.lng sorts last.
  EXPECT_EQ(Chosen("Russian"), "English");
}

TEST_F(LanguageChoice, FolderWithoutLanguageFilesIsAnError) {
  LanguageFile file;
  std::string error;
  EXPECT_FALSE(LoadLanguage(folder_.string(), "English", file, error));
  EXPECT_NE(error.find("no language file"), std::string::npos);
}

}  // namespace
