// A temporary folder for one test.
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

namespace test_support {

namespace fs = std::filesystem;

TempFolder::TempFolder(const std::string& stem) {
  // mkdtemp replaces the six X's in place, so the pattern has to be a writable string. On failure
  // path_ stays empty, which the destructor takes as nothing to remove.
  std::string pattern = "/tmp/" + stem + "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a temporary folder " << pattern;
    return;
  }
  path_ = pattern;
}

TempFolder::~TempFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  // A folder a test made unreadable or unwritable is opened up first.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    // The iterator hands out a folder before it enters it, so rights added here are in place for
    // the next increment. Symlinks are left out because a permission change would follow them to
    // their target.
    if (it->is_directory(ignored) && !it->is_symlink(ignored))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(path_, ignored);
}

std::string TempFolder::PathOf(const std::string& name) const { return (path_ / name).string(); }

std::string TempFolder::Write(const std::string& name, const std::string& text) const {
  fs::path file = path_ / name;
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
  return file.string();
}

}  // namespace test_support
