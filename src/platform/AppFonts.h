#pragma once

// The screens ask for "Arial" and "Helvetica"; where those families are
// missing, Qt's substitution must land on a font with Chinese glyphs.
namespace AppFonts {
void install();
}
