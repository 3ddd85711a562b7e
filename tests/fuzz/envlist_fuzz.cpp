// Fuzz target for the Environment Variables list. Each input becomes a text
// in a heap buffer of exactly its length plus one (cut at its first NUL), so
// that AddressSanitizer reports any read behind the text's NUL. Checked on
// every text:
//  - the items lie inside the text, one behind the other, and with their
//    NULs never take more bytes than the text with its NUL;
//  - a text without double quotes splits at every comma, a trailing comma
//    adding no item;
//  - the block holds the split items in order, each with its NUL, and every
//    byte behind the last one is zero, so the block ends in an empty string;
//  - an empty text gives no block and leaves the block untouched.
// Texts up to 500 characters are what the dialog lets through. Longer texts
// check that the block is never written behind its 600 bytes: the items
// that fit come first, in order, and the block still ends in an empty string.

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "envlist.h"

namespace {

constexpr size_t kDialogLimit = 500;
constexpr size_t kLongestText = 1000;
constexpr unsigned char kMarker = 0xA5;

[[noreturn]] void Fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "envlist: %s\ntext (%zu): [%s]\n", what, text.size(), text.c_str());
  std::abort();
}

void Check(bool ok, const char* what, const std::string& text) {
  if (!ok) Fail(what, text);
}

std::unique_ptr<char[]> ExactCopy(const std::string& text) {
  std::unique_ptr<char[]> buffer(new char[text.size() + 1]);
  std::memcpy(buffer.get(), text.c_str(), text.size() + 1);
  return buffer;
}

std::vector<std::string> Split(const std::string& text) {
  static CHAR szComma[] = ",";
  std::unique_ptr<char[]> buffer = ExactCopy(text);
  PSZ pszText = buffer.get();
  PSZ pszEnd = pszText + text.size();
  PSZ pszFree = pszText;
  size_t cbUsed = 0;
  std::vector<std::string> items;

  PSZ pszItem = NextEnvironmentItem(pszText, szComma);
  while (pszItem != NULL) {
    Check(items.size() <= text.size(), "splitter does not end", text);
    Check(pszItem >= pszFree, "item overlaps the one before", text);
    size_t cchItem = std::strlen(pszItem);
    Check(pszItem + cchItem <= pszEnd, "item runs behind the text", text);
    items.emplace_back(pszItem, cchItem);
    pszFree = pszItem + cchItem + 1;
    cbUsed += cchItem + 1;
    pszItem = NextEnvironmentItem(NULL, szComma);
  }
  Check(cbUsed <= text.size() + 1, "items take more bytes than the text", text);
  Check(NextEnvironmentItem(NULL, szComma) == NULL, "item after the end", text);
  Check(text.empty() || !items.empty(), "text without an item", text);
  return items;
}

// Without double quotes the text is a plain comma-separated list.
void CheckPlainList(const std::string& text, const std::vector<std::string>& items) {
  if (text.find('"') != std::string::npos) return;
  std::vector<std::string> expected;
  size_t begin = 0;
  while (begin < text.size()) {
    size_t comma = text.find(',', begin);
    if (comma == std::string::npos) comma = text.size();
    expected.push_back(text.substr(begin, comma - begin));
    begin = comma + 1;
  }
  Check(items == expected, "plain list split wrongly", text);
}

void CheckBlock(const std::string& text, const std::vector<std::string>& items) {
  std::unique_ptr<char[]> buffer = ExactCopy(text);
  std::unique_ptr<char[]> block(new char[CCH_ENVBLOCK]);
  std::memset(block.get(), kMarker, CCH_ENVBLOCK);

  PBYTE pbResult = BuildEnvironmentBlock(buffer.get(), block.get());
  if (text.empty()) {
    Check(pbResult == NULL, "empty text gave a block", text);
    Check(std::all_of(block.get(), block.get() + CCH_ENVBLOCK,
                      [](char c) { return static_cast<unsigned char>(c) == kMarker; }),
          "empty text touched the block", text);
    return;
  }
  Check(pbResult == reinterpret_cast<PBYTE>(block.get()), "block not returned", text);

  size_t at = 0;
  size_t copied = 0;
  for (const std::string& item : items) {
    if (item.size() + 1 > CCH_ENVBLOCK - 1 - at) break;
    Check(std::memcmp(block.get() + at, item.c_str(), item.size() + 1) == 0,
          "block item differs from the split item", text);
    at += item.size() + 1;
    copied++;
  }
  if (text.size() <= kDialogLimit) {
    Check(copied == items.size(), "item missing from the block", text);
  }
  Check(at < CCH_ENVBLOCK, "block does not end in an empty string", text);
  Check(std::all_of(block.get() + at, block.get() + CCH_ENVBLOCK, [](char c) { return c == 0; }),
        "byte behind the last item not zero", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size = std::min(size, kLongestText);
  const char* chars = reinterpret_cast<const char*>(data);
  std::string text(chars, std::find(chars, chars + size, '\0'));

  std::vector<std::string> items = Split(text);
  CheckPlainList(text, items);
  CheckBlock(text, items);
  return 0;
}
