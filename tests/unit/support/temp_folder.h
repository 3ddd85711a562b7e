// A temporary folder for one test: made under /tmp when constructed,
// removed with everything in it when destroyed (even where a test took
// away its own permissions).
#pragma once

#include <filesystem>
#include <string>

namespace test_support {

class TempFolder {
 public:
  // A new folder named `stem` and six random characters.
  explicit TempFolder(const std::string& stem = "quintrel-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The full path of `name` inside the folder.
  std::string PathOf(const std::string& name) const;
  // Writes `text` to `name` inside the folder (making its folders) and
  // returns its full path.
  std::string Write(const std::string& name, const std::string& text) const;

 private:
  std::filesystem::path path_;
};

}  // namespace test_support
