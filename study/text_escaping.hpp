#pragma once

#include <string>
#include <string_view>

// Every rule by which an output of the study report spells a name (an instance, a configuration,
// a file) that may hold any byte: the terminal, CSV, LaTeX, Markdown, HTML and gnuplot.

namespace karvo {

// `text` as the terminal shows it: as every message of the program shows file contents, each
// control byte and each byte that is not UTF-8 written as \xNN (printable of core/diagnostics).
std::string terminal_text(std::string_view text);

// `text` as one field of a CSV file the report writes: as it is, or quoted when it holds a comma,
// a quote or a line end, so that parse_csv_table reads it back unchanged.
std::string csv_field(std::string_view text);

// `text` as LaTeX prints it literally in text mode, under the default font encoding (OT1) as
// under T1: \ ^ ~ < > | ` ' become \textbackslash{}, \textasciicircum{}, \textasciitilde{},
// \textless{}, \textgreater{}, \textbar{}, \textasciigrave{} and \textquotesingle{}, " a
// typewriter quote; % $ # & _ { } get a backslash; "--" and ",," are kept from their ligatures
// ("-{}-"); line ends, tabs and other control bytes become a space, so that a name never ends a
// paragraph or a table row.
std::string latex_text(std::string_view text);

// `text` in a Markdown table cell: shown as the terminal shows it, with | * _ ` \ [ ] escaped by
// a backslash and < > & as entities, so that no label brings markup or HTML into the page.
std::string markdown_text(std::string_view text);

// `text` as HTML text or an attribute value: shown as the terminal shows it, with & < > and "
// written as entities.
std::string html_text(std::string_view text);

// `prefix` and `text` as an HTML id for anchors: letters, digits, '-' and '_' kept, every other
// byte as ".xx", its code in two hexadecimal digits.
std::string html_id(std::string_view prefix, std::string_view text);

// `text` as a double-quoted gnuplot string that shows it as it is in a title, a key, a label
// or a file name: " and \ get a backslash; control bytes (a line end too) and bytes that are not
// UTF-8 are shown as the text \xNN, as the terminal shows them. A % needs nothing there;
// the report never hands a name to gnuplot where it reads a format (tic labels are such a place:
// configuration names are drawn as labels instead).
std::string gnuplot_string(std::string_view text);

}  // namespace karvo
