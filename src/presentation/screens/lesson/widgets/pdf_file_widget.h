#pragma once

#include "domain/models/lesson/lesson_content.h"

#include <QUrl>
#include <QWidget>

class CustomText;

// A document block of a lesson: a row with a file icon and the document's name (the part of its
// address after the last "/"). A tap opens a PDF in the window's reader, and any other document in
// the system's application; only http and https addresses are opened.
class PdfFileWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PdfFileWidget(const LessonContent& block, QWidget* parent = nullptr);

    QString title() const;
    // The document's address (a path of the academy's host made whole).
    QUrl url() const { return m_url; }
    CustomText* titleText() const { return m_title; }

    // What a tap, Enter, Space and a screen reader's press do.
    void open();

private:
    QUrl m_url;
    CustomText* m_title;
};
