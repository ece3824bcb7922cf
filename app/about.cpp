/*
 * Builds a modal window of fixed size with a logo, an OK button and a group of texts, two of which
 * act as links. The constructor makes the left side and hands the right side to buildTextGroup. A
 * click on a link label runs the handler it was given, which leads to Label7Click or Label2Click.
 * These read the same address functions as the labels do, so the text shown and the target opened
 * come from one place.
 */
#include "app/about.h"

#include "platform/ui/controls.h"
#include "platform/ui/font.h"
#include "platform/ui/form.h"

#include <QDesktopServices>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QUrl>

namespace {

// A label that looks and acts like a link; the click itself goes to the handler.
class LinkLabel : public QLabel {
public:
    // No layout manages the label, so it takes its place from move and its size from adjustSize,
    // which runs after the text and style are set.
    LinkLabel(const QString& name, const QString& text, QWidget* parent, QPoint place, std::function<void()> onClick)
        : QLabel(text, parent), onClick_(std::move(onClick))
    {
        setObjectName(name);
        setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
        setCursor(Qt::PointingHandCursor);
        move(place);
        adjustSize();
    }

protected:
    // The handler must not be empty: calling an empty std::function throws.
    void mouseReleaseEvent(QMouseEvent*) override { onClick_(); }

private:
    std::function<void()> onClick_;
};

} // namespace

QString TFormAbout::siteAddress()
{
    // QStringLiteral accepts only a string literal, so the macro has to expand to one.
    return QStringLiteral(LPT_SITE_URL);
}

QString TFormAbout::mailAddress()
{
    return QStringLiteral(LPT_MAIL_ADDRESS);
}

TFormAbout::TFormAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(tr("О программе"));
    // setWindowFlags replaces the whole set, so the title and the close button have to be named
    // again here.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFont(platform::designedFont());
    setFixedSize(354, 148);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setGeometry(2, 6, 105, 89);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    // Centred in the panel: 16 + 73 + 16 = 105 across and 8 + 73 + 8 = 89 down.
    Image1->setGeometry(16, 8, 73, 73);
    Image1->setPixmap(QIcon(QStringLiteral(":/logo.svg")).pixmap(72, 72));

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(24, 120, 57, 25);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    buildTextGroup();
}

void TFormAbout::buildTextGroup()
{
    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(112, 0, 241, 145);
    Label5 = platform::makeLabel("Label5", QStringLiteral("Kelvo LPT v.1.0"), 12, 12, GroupBox1);
    QFont title(QStringLiteral("Arial"));
    title.setBold(true);
    title.setPixelSize(21);
    Label5->setFont(title);
    // Measured again because the title font has just replaced the one the label was made with.
    Label5->adjustSize();
    Label4 = platform::makeLabel("Label4", tr("Управление параллельным портом"), 12, 48, GroupBox1);
    Label1 = platform::makeLabel("Label1", tr("LPT1 вручную и по скриптам"), 12, 66, GroupBox1);
    Label6 = platform::makeLabel("Label6", tr("Сайт:"), 12, 94, GroupBox1);
    // Only the host part is shown, while the click opens the full address. host() is empty for an
    // address without a scheme, so the address needs one.
    Label7 = new LinkLabel(QStringLiteral("Label7"), QUrl(siteAddress()).host(), GroupBox1, {60, 94},
                           [this] { Label7Click(); });
    Label3 = platform::makeLabel("Label3", QStringLiteral("E-mail:"), 12, 116, GroupBox1);
    Label2 = new LinkLabel(QStringLiteral("Label2"), mailAddress(), GroupBox1, {60, 116}, [this] { Label2Click(); });
}

void TFormAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as after minimizing; placing the dialog
    // then would undo a move by the user.
    if (!event->spontaneous())
        platform::placeOnOwner(this, std::nullopt);
}

void TFormAbout::Label7Click()
{
    QDesktopServices::openUrl(QUrl(siteAddress()));
}

void TFormAbout::Label2Click()
{
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + mailAddress()));
}
