#pragma once

#include <QWidget>

#include <functional>

class DefaultTextField;

// The course search dialog: one field starting with the screen's last search text, "إلغاء" that
// changes nothing and "بحث" that searches with the field's text as typed.
class SearchCoursesDialog : public QWidget
{
    Q_OBJECT
public:
    // `onEdited` keeps the screen's search text in step with the field, as a shared text
    // controller would; `onSearch` runs the search.
    SearchCoursesDialog(const QString& text, std::function<void(const QString&)> onEdited,
                        std::function<void(const QString&)> onSearch, QWidget* parent = nullptr);

    // Opens the dialog as a route over the page of `context`.
    static SearchCoursesDialog* open(QWidget* context, const QString& text,
                                     std::function<void(const QString&)> onEdited,
                                     std::function<void(const QString&)> onSearch);

    DefaultTextField* field() const { return m_field; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void close();

    DefaultTextField* m_field = nullptr;
};
