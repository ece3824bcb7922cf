/*
 * Supplies the layout, title and position of a dialog that edits just the data byte. DataByteForm
 * does the work: FormShow loads the byte into the field and boxes, and BitBtn1Click stores the
 * field, with 300 ending up as 255.
 */
#include "panel/onlysetdata.h"

namespace {

DataByteForm::Layout onlySetDataLayout()
{
    return {
        TFormOnlySetData::tr("Задать значения (0 - 255)"),
        328,
        41,
        {82, 114, 146, 178, 209, 241, 273, 305},
        {80, 112, 143, 175, 207, 239, 270, 302},
        QRect(176, 72, 65, 25),
        QRect(256, 72, 65, 25),
    };
}

} // namespace

TFormOnlySetData::TFormOnlySetData(MainState& state, QWidget* parent)
    : DataByteForm(state, onlySetDataLayout(), parent)
{
    setObjectName(QStringLiteral("FormOnlySetData"));
    setWindowTitle(tr("Шина данных"));
    setClientSize(328, 102);
    placeCentred();
}

void TFormOnlySetData::FormShow()
{
    showDataValue();
}

void TFormOnlySetData::BitBtn1Click()
{
    storeDataValue();
}
