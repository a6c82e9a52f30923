#pragma once

#include <string>
#include <string_view>

// The one way each kind of output spells a name (an instance, a configuration, a file) that may
// hold any byte: LaTeX text and gnuplot strings. HTML and CSV have their own in study_tables.cpp.

namespace karvo {

// `text` as LaTeX prints it literally in text mode: \ ^ ~ become \textbackslash{},
// \textasciicircum{} and \textasciitilde{}; % $ # & _ { } get a backslash; line ends, tabs and
// other control bytes become a space, so that a name never ends a paragraph or a table row.
std::string latex_text(std::string_view text);

// `text` as a double-quoted gnuplot string that shows it as it is in a title, a key, a label
// or a file name: " and \ get a backslash; control bytes (a line end too) and bytes that are not
// UTF-8 are shown as the text \xNN, as the program's messages show them. A % needs nothing there;
// the report never hands a name to gnuplot where it reads a format (tic labels are such a place:
// configuration names are drawn as labels instead).
std::string gnuplot_string(std::string_view text);

}  // namespace karvo
