#pragma once

#include "domain/models/transactions/transaction.h"

#include <QPointer>
#include <QWidget>

class TransactionsAppBar;
class TransactionsCubit;
class QScrollArea;

// The page behind "/transactionDetails", built with a transaction's id: once shown it loads the
// transaction and shows its summary, the student, the payment, the bought items and "طباعة", which
// opens the printable receipt in the system's browser.
class TransactionDetailsScreen : public QWidget
{
    Q_OBJECT
public:
    explicit TransactionDetailsScreen(QString id, QWidget* parent = nullptr);

    enum class Shown { waiting, loading, error, details };
    Shown shown() const { return m_shown; }
    QString transactionId() const { return m_id; }
    TransactionsAppBar* appBar() const { return m_bar; }

    // Hands the receipt's address to the system's browser. Only an http or https address with a
    // host is opened; anything else, or an address the system cannot open, shows "لا يمكن فتح
    // الرابط". An empty link does nothing. True when the link was handed over.
    static bool openPrintLink(const QString& link);

private:
    void onState();
    void showBody(Shown shown, QWidget* body);
    QWidget* detailsView(const Transaction& t);

    QString m_id;
    TransactionsCubit& m_cubit;
    TransactionsAppBar* m_bar = nullptr;
    QWidget* m_host = nullptr;
    QPointer<QWidget> m_body;
    Shown m_shown = Shown::waiting;
    // The transaction the body shows, so that a state that changes nothing for it keeps the page.
    std::optional<Transaction> m_showing;
};
