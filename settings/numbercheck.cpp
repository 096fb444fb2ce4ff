/*
 * Runs the text of each number field through wholeNumber16 and joins the complaints into one
 * report.
 */
#include "settings/numbercheck.h"

#include <QStringList>

#include "settings/frmopt.h"
#include "settings/keycode.h"

QString unusableNumbers(const FrmOPT& o) {
    QStringList rows;
    for (int n = 1; n <= FrmOPT::kHotkeys; ++n)
        if (!wholeNumber16(o.AK[n]->Text())) rows << QString::number(n);
    // Each kind of problem adds one part, so all bad hotkey rows share a single message that lists
    // them, such as "2, 5".
    QStringList parts;
    if (!rows.isEmpty())
        parts << QStringLiteral(
                     "the key code of hotkey row %1 is not a whole number, the row "
                     "never matches")
                     .arg(rows.join(QStringLiteral(", ")));
    if (!wholeNumber16(o.Text14.Text()))
        parts << QStringLiteral("the cursor delay \"%1\" is not a whole number, it never fires")
                     .arg(o.Text14.Text());
    // This word is a valid choice in the box, so it must not be reported as a bad number.
    if (o.Combo1.Text() != QStringLiteral("Никогда") && !wholeNumber16(o.Combo1.Text()))
        parts << QStringLiteral("the panel delay \"%1\" is not a whole number, it never fires")
                     .arg(o.Combo1.Text());
    return parts.join(QStringLiteral("; "));
}
