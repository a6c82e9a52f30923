/*
 * Rewrites arbitrary bytes so that each output format shows them as text instead of reading them
 * as markup. The functions keep no state and build their result in one pass over the bytes. The
 * Markdown, HTML and gnuplot forms start from terminal_text and add the format's own escapes,
 * while the CSV, LaTeX and id forms work on the raw bytes.
 */
#include "study/text_escaping.hpp"

#include <cctype>
#include <cstdio>

#include "core/diagnostics.hpp"

namespace karvo {

std::string terminal_text(std::string_view text) {
  return printable(text);
}

// Inner quotes are doubled inside the outer pair, so a"b becomes "a""b"; an empty text stays
// empty, without quotes.
std::string csv_field(std::string_view text) {
  if (text.find_first_of(",\"\n\r") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string latex_text(std::string_view text) {
  std::string escaped;
  char previous = '\0';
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
      // The default font encoding (OT1) has no glyphs at these places: it would print an
      // inverted exclamation mark for '<', a dash for '|' and a closing quote for '"'.
      case '<':
        escaped += "\\textless{}";
        break;
      case '>':
        escaped += "\\textgreater{}";
        break;
      case '|':
        escaped += "\\textbar{}";
        break;
      case '"':
        escaped += "\\texttt{\\char34}";
        break;
      // Quotes would become curly ones, and ` after ! or ? an inverted mark.
      case '`':
        escaped += "\\textasciigrave{}";
        break;
      case '\'':
        escaped += "\\textquotesingle{}";
        break;
      // "--" and "---" would become dashes, ",," a low quote.
      case '-':
      case ',':
        // An empty group separates two equal neighbours, so --- becomes -{}-{}-. `previous` holds
        // the last input character, not the last one written, which keeps the test right for the
        // third in a row.
        if (previous == c) escaped += "{}";
        escaped += c;
        break;
      default:
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative,
        // hence below 0x20, and turn into a space.
        escaped += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
    }
    previous = c;
  }
  return escaped;
}

std::string markdown_text(std::string_view text) {
  std::string escaped;
  for (const char c : terminal_text(text)) {
    // A cell's markup, a link's brackets, and HTML, which Markdown renders as it stands.
    if (c == '<') {
      escaped += "&lt;";
    } else if (c == '>') {
      escaped += "&gt;";
    } else if (c == '&') {
      escaped += "&amp;";
    } else {
      // The backslash of terminal_text's own \xNN is escaped here too, so the page shows it
      // literally.
      if (c == '|' || c == '*' || c == '_' || c == '`' || c == '\\' || c == '[' || c == ']') {
        escaped += '\\';
      }
      escaped += c;
    }
  }
  return escaped;
}

std::string html_text(std::string_view text) {
  std::string escaped;
  for (const char c : terminal_text(text)) {
    if (c == '&')
      escaped += "&amp;";
    else if (c == '<')
      escaped += "&lt;";
    else if (c == '>')
      escaped += "&gt;";
    else if (c == '"')
      escaped += "&quot;";
    else
      escaped += c;
  }
  return escaped;
}

std::string html_id(std::string_view prefix, std::string_view text) {
  std::string id(prefix);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // A dot in the text is itself written as .2e, so a dot in this part starts a code, and
    // different texts under one prefix get different ids: "a b" gives a.20b, "a.20b" gives
    // a.2e20b.
    if (std::isalnum(byte) || c == '-' || c == '_') {
      id += c;
    } else {
      char code[8];
      std::snprintf(code, sizeof code, ".%02x", byte);
      id += code;
    }
  }
  return id;
}

std::string gnuplot_string(std::string_view text) {
  std::string escaped = "\"";
  for (const char c : terminal_text(text)) {
    // Left single, the backslash of \xNN would start an escape sequence inside gnuplot's double
    // quotes.
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped + "\"";
}

}  // namespace karvo
