#pragma once

#include "domain/models/cart/cart_rules.h"
#include "presentation/componants/web_page_frame.h"

#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>

class AppBarWidget;
class CustomText;
class EmbeddedWebPage;

// The online payment page of a checkout, inside the window. The bar names the host being paid on;
// the page itself is the academy's payment page in an embedded web view (made when this page
// opens), which never sees the client's token. Only an https link is opened (http only to this
// machine). When the payment page sends the browser to the academy's return address, this page
// closes itself and the cart learns the outcome; closing it by hand reloads the cart.
class PaymentScreen : public QWidget
{
    Q_OBJECT
public:
    explicit PaymentScreen(const QString& link, QWidget* parent = nullptr);
    ~PaymentScreen() override;

    QUrl link() const { return m_link; }
    EmbeddedWebPage* page() const { return m_page; }
    CustomText* hostText() const { return m_host; }
    // The panel shown when the page cannot be shown; nothing otherwise.
    QWidget* errorPanel() const { return m_frame ? m_frame->errorPanel() : nullptr; }

Q_SIGNALS:
    void loaded(bool ok);

private:
    bool navigating(const QUrl& url);
    void finish(payment::Return outcome);

    QUrl m_link;
    AppBarWidget* m_bar = nullptr;
    CustomText* m_host = nullptr;
    std::unique_ptr<WebPageFrame> m_frame;
    EmbeddedWebPage* m_page = nullptr;
    bool m_finished = false;
};
