#pragma once
// The About box: the product, its version, and the maker's web and mail links.
#include <QDialog>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

class TFormAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget* parent = nullptr);

    void Label7Click();
    void Label2Click();

    static QString siteAddress();
    static QString mailAddress();

    QFrame* Panel1;
    QLabel* Image1;
    QPushButton* BitBtn1;
    QGroupBox* GroupBox1;
    QLabel* Label5;
    QLabel* Label4;
    QLabel* Label1;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label3;
    QLabel* Label2;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The product's name, what it does, and the two links.
    void buildTextGroup();
};
