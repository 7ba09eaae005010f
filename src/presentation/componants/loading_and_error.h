#pragma once

#include <QPointer>
#include <QWidget>

class QStackedLayout;

// Chooses between an error text, a loading view and the content: the error flag wins over the
// loading flag, which wins over the content.
class LoadingAndError : public QWidget
{
    Q_OBJECT
public:
    enum class Shown { child, loading, error };

    // Takes ownership of `child` and `loadingView` (a round progress indicator when null).
    explicit LoadingAndError(QWidget* child, QWidget* loadingView = nullptr, QWidget* parent = nullptr);

    void setFlags(bool error, bool loading);
    // Shows `action` under the error text (a way on from the error); the view takes ownership.
    void setErrorAction(QWidget* action);
    Shown shown() const { return m_shown; }
    QWidget* child() const { return m_child; }
    QWidget* loadingView() const { return m_loadingView; }

private:
    QStackedLayout* m_stack;
    QPointer<QWidget> m_child;
    QWidget* m_loadingView;
    QWidget* m_loadingPage;
    QWidget* m_errorPage;
    Shown m_shown = Shown::child;
};
