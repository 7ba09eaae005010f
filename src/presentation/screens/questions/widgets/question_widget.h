#pragma once

#include "domain/models/exam/exam_model.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>

class CustomText;
class QTextLayout;

// A question's number (grey) and wording (black), 26 bold, as one paragraph centred and wrapped.
class QuestionHeading : public QWidget
{
    Q_OBJECT
public:
    QuestionHeading(QString number, QString wording, QWidget* parent = nullptr);

    QString text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void layOut(QTextLayout& layout, int width) const;

    QString m_number;
    QString m_wording;
};

// One choice of a question: a round mark and the choice's words in a rounded frame with a light
// grey border. The question decides what a press does; the tile never marks itself.
class AnswerTile : public QAbstractButton
{
    Q_OBJECT
public:
    AnswerTile(const Answers& answer, QWidget* parent = nullptr);

    const Answers& answer() const { return m_answer; }
    // The fill behind the choice and the colour of its mark.
    void setColors(const QColor& fill, const QColor& mark);
    QColor fill() const { return m_fill; }
    QColor markColor() const { return m_mark; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void nextCheckState() override { } // marked only by its question
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect textArea(const QRect& box) const;

    Answers m_answer;
    CustomText* m_text = nullptr;
    QColor m_fill;
    QColor m_mark;
};

// A question of the exam: its number and wording, centred, and one tile per choice. Until the
// question has a chosen answer, pressing a tile chooses it; from then on the choice stays. While
// the result flag is set the tiles show which answer was right (the primary tint) and a wrong
// choice (the red tint). A question without an id cannot be answered: its tiles are disabled and
// a note says so.
class QuestionWidget : public QWidget
{
    Q_OBJECT
public:
    QuestionWidget(int number, const Questions& question, std::optional<Answers> chosen,
                   std::function<void(const Answers&)> onSelected, bool result, QWidget* parent = nullptr);

    const std::optional<Answers>& chosen() const { return m_chosen; }
    QList<AnswerTile*> tiles() const { return m_tiles; }
    bool isLocked() const { return m_chosen.has_value(); }

    // The tile's fill for `answer`, given the choice and the result flag.
    static QColor tileFill(const Answers& answer, const std::optional<Answers>& chosen, bool result);

private:
    void choose(const Answers& answer);
    void paintTiles();

    Questions m_question;
    std::optional<Answers> m_chosen;
    std::function<void(const Answers&)> m_onSelected;
    bool m_result;
    QList<AnswerTile*> m_tiles;
};
