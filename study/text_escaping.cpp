/*
 * Escapes names for two output languages; the LaTeX side replaces byte by byte, the gnuplot side
 * quotes what printable() returns.
 */
#include "study/text_escaping.hpp"

#include "core/diagnostics.hpp"

namespace karvo {

std::string latex_text(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '\\':
        escaped += "\\textbackslash{}";
        break;
      case '^':
        escaped += "\\textasciicircum{}";
        break;
      case '~':
        escaped += "\\textasciitilde{}";
        break;
      case '%':
      case '$':
      case '#':
      case '&':
      case '_':
      case '{':
      case '}':
        escaped += '\\';
        escaped += c;
        break;
      default:
        // Without the cast, a signed char would put the bytes of UTF-8 letters below 0x20 and
        // blank them.
        escaped += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
    }
  }
  return escaped;
}

std::string gnuplot_string(std::string_view text) {
  std::string escaped = "\"";
  for (const char c : printable(text)) {
    // A backslash written by printable() is doubled too, so gnuplot shows \xNN as text.
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped + "\"";
}

}  // namespace karvo
