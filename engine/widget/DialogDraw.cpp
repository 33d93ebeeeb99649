// The look of Dialog: its box, header, body and footer.
#include "engine/gfx/Font.h"
#include "engine/gfx/Graphics.h"
#include "engine/widget/Dialog.h"

namespace Nimb {

// Paints the dialog from back to front: box, header, body, then footer, with y carried down from
// one text block to the next. EnsureFonts must run first, because headerFont and linesFont are
// used below without a null test.
void Dialog::Draw(Graphics* g) {
  EnsureFonts();
  const Insets& cI = contentInsets;
  const Insets& bI = backgroundInsets;
  int w = width;
  int h = height;

  if (componentImage != nullptr) {
    g->DrawImageBox(Rect(bI.left, bI.top, w - bI.left - bI.right, h - bI.top - bI.bottom),
                    componentImage);
  } else {
    g->SetColor(GetColor(COLOR_OUTLINE));
    g->DrawRect(12, 12, w - 25, h - 25);
    g->SetColor(GetColor(COLOR_BKG));
    g->FillRect(13, 13, w - 26, h - 26);
    // Half-transparent black strips, 12 pixels wide, shade the right and bottom edges outside the
    // outline.
    g->SetColor(Color(0, 0, 0, 128));
    g->FillRect(w - 12, 24, 12, h - 36);
    g->FillRect(24, h - 12, w - 24, 12);
  }

  int y = cI.top + bI.top;
  if (!dialogHeader.empty()) {
    int ascent = headerFont->GetAscent();
    y += ascent - headerFont->GetAscentPadding();
    g->SetFont(headerFont);
    g->SetColor(GetColor(COLOR_HEADER));
    WriteCenteredLine(g, y, dialogHeader);
    // Moves from the header's baseline to the top of the body: height 20, ascent 15 and a gap of
    // 10 add 15.
    y += headerFont->GetHeight() - ascent + spaceAfterHeader;
  }

  g->SetFont(linesFont);
  g->SetColor(GetColor(COLOR_LINES));
  int used = WriteWordWrapped(
      g, Rect(bI.left + 2 + cI.left, y, w - cI.left - cI.right - bI.left - bI.right - 4, 0),
      dialogLines, linesFont->GetLineSpacing() + lineSpacingOffset, textAlign);

  // In BUTTONS_FOOTER mode the footer text is not written here.
  if (!dialogFooter.empty() && buttonMode != BUTTONS_FOOTER) {
    y += used + 8 + headerFont->GetLineSpacing();
    g->SetFont(headerFont);
    g->SetColor(GetColor(COLOR_FOOTER));
    WriteCenteredLine(g, y, dialogFooter);
  }
}

}  // namespace Nimb
