// The remembered system font: one small file in the user's cache folder,
// the key on its first line and the font's pattern on its second.
#include "display/x11/remembered_font.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace platform::display::x11 {
namespace {

// Xft's resources that change how a font is drawn.
constexpr const char* kXftResources[] = {"antialias", "hinting",  "hintstyle", "rgba",
                                         "lcdfilter", "autohint", "embolden"};
// fontconfig's environment.
constexpr const char* kFontconfigVariables[] = {
    "FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};

std::string Home() {
  const char* home = std::getenv("HOME");
  return home != nullptr ? home : "";
}

// A relative XDG_CACHE_HOME is ignored. With HOME=/home/u and no cache variable the result is
// /home/u/.cache; with neither it is empty, which RememberedFile passes on and its callers take as
// nowhere to read or write.
std::string CacheFolder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache != nullptr && cache[0] == '/') return cache;
  std::string home = Home();
  return home.empty() ? std::string() : home + "/.cache";
}

std::string RememberedFile() {
  std::string folder = CacheFolder();
  return folder.empty() ? std::string() : folder + "/quintrel/x11-font";
}

// " path=seconds.nanoseconds" of the time `path` last changed (following
// links), or " path=-" when it does not exist.
void AddChangeTime(std::string& key, const std::string& path) {
  struct stat info {};
  key += ' ' + path + '=';
  if (stat(path.c_str(), &info) != 0) {
    key += '-';
    return;
  }
  // The nanoseconds are not padded: 5 s and 7 ns give "5.7". That is enough for a key that is only
  // compared for equality and never read back as a time.
  key += std::to_string(info.st_mtim.tv_sec) + '.' + std::to_string(info.st_mtim.tv_nsec);
}

// The folder and every file in it.
void AddFolderChangeTimes(std::string& key, const std::string& folder) {
  // The folder's own time changes when an entry is added, removed or renamed, but not when a file
  // is edited in place, so the files are added one by one below.
  AddChangeTime(key, folder);
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir))
    if (entry->d_name[0] != '.') names.push_back(entry->d_name);
  closedir(dir);
  for (const std::string& name : names) AddChangeTime(key, folder + "/" + name);
}

// Keeps the line a line.
std::string OneLine(std::string text) {
  // A line break within a family name or an environment value would end the key's line early, and
  // ReadTwoLines would take the rest for the pattern.
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

// The first two lines of the file (a file of up to 64 KiB).
bool ReadTwoLines(const std::string& path, std::string& first, std::string& second) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  std::string text(64 * 1024, '\0');
  ssize_t got = read(fd, text.data(), text.size());
  close(fd);
  if (got <= 0) return false;
  text.resize(static_cast<size_t>(got));
  size_t end = text.find('\n');
  // Without a first line break npos is carried over into end2, so the one check below covers both.
  // For "k\nname\n" end is 1 and end2 is 6, and the second line is the 4 characters from index 2.
  // A second line without its line break is refused as incomplete.
  size_t end2 = end == std::string::npos ? end : text.find('\n', end + 1);
  if (end2 == std::string::npos) return false;
  first = text.substr(0, end);
  second = text.substr(end + 1, end2 - end - 1);
  return true;
}

}  // namespace

// Gathers what the choice of font depends on into one line. OpenRememberedFont compares it as a
// whole, so a change in any part makes the remembered font a miss. A new input that affects the
// choice must be added here, or a stale font would still match.
std::string FontChoiceKey(::Display* display, const FontRequest& request, double dpi) {
  std::string key = "1 family=" + request.family + " points=" + std::to_string(request.points) +
                    " dpi=" + std::to_string(dpi);
  for (const char* name : kXftResources) {
    // An unset resource and an empty one give the same text, a name followed by "=".
    const char* value = XGetDefault(display, "Xft", name);
    key += std::string(" Xft.") + name + '=' + (value != nullptr ? value : "");
  }
  for (const char* name : kFontconfigVariables) {
    const char* value = std::getenv(name);
    key += std::string(" ") + name + '=' + (value != nullptr ? value : "");
  }
  const char* file = std::getenv("FONTCONFIG_FILE");
  // An empty FONTCONFIG_FILE counts as unset.
  AddChangeTime(key, file != nullptr && file[0] != '\0' ? file : "/etc/fonts/fonts.conf");
  AddFolderChangeTimes(key, "/etc/fonts/conf.d");
  AddChangeTime(key, "/var/cache/fontconfig");
  std::string home = Home();
  if (!home.empty()) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string configHome = config != nullptr && config[0] == '/' ? config : home + "/.config";
    AddFolderChangeTimes(key, configHome + "/fontconfig");
    AddFolderChangeTimes(key, configHome + "/fontconfig/conf.d");
    AddChangeTime(key, home + "/.fonts.conf");
    AddChangeTime(key, home + "/.fonts");
    AddChangeTime(key, home + "/.local/share/fonts");
  }
  std::string cache = CacheFolder();
  if (!cache.empty()) AddChangeTime(key, cache + "/fontconfig");
  return OneLine(key);
}

// Returns null on every miss: no cache folder, an unreadable file, another key, a pattern that
// does not parse or a font that does not open.
XftFont* OpenRememberedFont(::Display* display, const std::string& key) {
  std::string path = RememberedFile();
  if (path.empty()) return nullptr;
  std::string rememberedKey, name;
  if (!ReadTwoLines(path, rememberedKey, name) || rememberedKey != key) return nullptr;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
  if (pattern == nullptr) return nullptr;
  // Points into the pattern, so it is not freed here and is valid only while the pattern lives.
  FcChar8* file = nullptr;
  // The font file may have been removed since it was remembered.
  if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch ||
      access(reinterpret_cast<const char*>(file), R_OK) != 0) {
    FcPatternDestroy(pattern);
    return nullptr;
  }
  XftFont* font = XftFontOpenPattern(display, pattern);  // owns the pattern when it opens
  if (font == nullptr) FcPatternDestroy(pattern);
  return font;
}

void RememberFont(const std::string& key, const XftFont* font) {
  std::string path = RememberedFile();
  if (path.empty() || font == nullptr || font->pattern == nullptr) return;
  // The font goes on using its own pattern, so the deletions below are made on a copy.
  FcPattern* pattern = FcPatternDuplicate(font->pattern);
  if (pattern == nullptr) return;
  // The character set and the languages can be long, and ReadTwoLines reads no more than 64 KiB.
  FcPatternDel(pattern, FC_CHARSET);
  FcPatternDel(pattern, FC_LANG);
  FcChar8* name = FcNameUnparse(pattern);
  FcPatternDestroy(pattern);
  if (name == nullptr) return;
  std::string text = key + "\n" + OneLine(reinterpret_cast<const char*>(name)) + "\n";
  std::free(name);
  std::string folder = path.substr(0, path.rfind('/'));
  // The results are not looked at: the folders usually exist already, and one that could not be
  // made shows when the open below fails.
  mkdir(CacheFolder().c_str(), 0700);
  mkdir(folder.c_str(), 0700);
  // Written aside and renamed: a reader finds the old file or the new one.
  std::string aside = path + "." + std::to_string(getpid());
  // The process number in the name keeps two processes from writing into the same file, and
  // O_TRUNC empties one left behind under that name.
  int fd = open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // close comes first in the condition, so the descriptor is closed even after a short write.
  written = close(fd) == 0 && written;
  // After any failure the aside file is removed and the file remembered before stays as it was.
  if (!written || rename(aside.c_str(), path.c_str()) != 0) unlink(aside.c_str());
}

}  // namespace platform::display::x11
