// The band across the top of every wizard page: light grey, the page's
// title in bold italic blue and a line of explanation below it.
#pragma once

#include <QString>
#include <QWidget>

class TPageHeader : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString title READ Title WRITE setTitle)
    Q_PROPERTY(QString text READ Text WRITE setText)
    Q_PROPERTY(int titlePixelSize READ TitlePixelSize WRITE setTitlePixelSize)
public:
    explicit TPageHeader(QWidget* parent = nullptr);

    QString Title() const { return FTitle; }
    void setTitle(const QString& title);
    QString Text() const { return FText; }
    void setText(const QString& text);
    int TitlePixelSize() const { return FTitlePixelSize; }
    void setTitlePixelSize(int size);
    // Room kept free at the right for a picture placed over the band.
    void SetRightMargin(int pixels);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString FTitle;
    QString FText;
    int FTitlePixelSize = 16;
    int FRightMargin = 0;
};
