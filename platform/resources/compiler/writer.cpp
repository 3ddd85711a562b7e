// Writes the resource table as plain constant data: one array of items for
// each dialog, one array of dialogs, and the table itself.
#include "writer.h"

#include <cstdio>
#include <sstream>

namespace qrc {
namespace {

std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08xu", value);
  return text;
}

std::string ItemsName(const DialogDefinition& dialog) {
  return "kDialog" + std::to_string(dialog.id) + "Items";
}

void WriteItems(std::ostringstream& out, const DialogDefinition& dialog) {
  out << "constexpr platform::resources::DialogItemTemplate " << ItemsName(dialog) << "[] = {\n";
  for (const ItemDefinition& item : dialog.items) {
    out << "    {" << item.classNumber << ", " << QuoteCpp(item.text) << ", " << item.id << ", "
        << item.x << ", " << item.y << ", " << item.cx << ", " << item.cy << ", " << Hex(item.style)
        << ", " << Hex(item.frameFlags) << "},\n";
  }
  out << "};\n\n";
}

}  // namespace

std::string QuoteCpp(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte >= 0x20 && byte < 0x7f && c != '?') {
      out += c;
    } else {
      // Three octal digits always end the escape, whatever follows.
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\%03o", byte);
      out += escape;
    }
  }
  return out + "\"";
}

std::string WriteResources(const Script& script, const std::string& scriptName) {
  std::ostringstream out;
  out << "// Compiled from the resource script " << scriptName << "; do not edit.\n"
      << "#include \"resources/dialog_template.h\"\n\n"
      << "namespace {\n\n";
  for (const DialogDefinition& dialog : script.dialogs) WriteItems(out, dialog);
  if (!script.dialogs.empty()) {
    out << "constexpr platform::resources::DialogTemplate kDialogs[] = {\n";
    for (const DialogDefinition& dialog : script.dialogs)
      out << "    {" << dialog.id << ", " << dialog.codepage << ", " << dialog.focusItem << ", "
          << ItemsName(dialog) << ", " << dialog.items.size() << "},\n";
    out << "};\n\n";
  }
  out << "}  // namespace\n\n";
  if (script.dialogs.empty()) {
    out << "const platform::resources::ResourceTable platform::resources::kProgramResources = "
           "{nullptr, 0};\n";
  } else {
    out << "const platform::resources::ResourceTable platform::resources::kProgramResources = "
           "{kDialogs, "
        << script.dialogs.size() << "};\n";
  }
  return out.str();
}

}  // namespace qrc
