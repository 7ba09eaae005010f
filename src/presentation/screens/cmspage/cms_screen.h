#pragma once

#include <QWidget>

class AppBarWidget;
class CmsCubit;
class LoadingAndError;
class ServerHtmlView;

// A content page of the academy behind "/cmsPage" (about, terms and conditions): its title in the
// top bar and its HTML body. A progress ring covers the page while it loads and the error text
// when it cannot be loaded.
class CmsScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CmsScreen(QString pageKey, QWidget* parent = nullptr);

    QString pageKey() const { return m_key; }
    ServerHtmlView* browser() const { return m_browser; }
    AppBarWidget* appBar() const { return m_bar; }
    LoadingAndError* area() const { return m_area; }

private:
    void rebuild();

    QString m_key;
    CmsCubit& m_cubit;
    LoadingAndError* m_area;
    AppBarWidget* m_bar;
    ServerHtmlView* m_browser;
};
