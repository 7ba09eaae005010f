#pragma once

#include "domain/models/lesson/lesson_content.h"

#include <QWidget>

class ServerHtmlView;

// A text block of a lesson: its HTML at size 15, as tall as the text (the lesson page scrolls, not
// the block). The HTML comes from the server, so it loads nothing from this machine, and its links
// open as every link of server HTML does.
class TextWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TextWidget(const LessonContent& block, QWidget* parent = nullptr);

    ServerHtmlView* browser() const { return m_browser; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitHeight();

    ServerHtmlView* m_browser;
};
