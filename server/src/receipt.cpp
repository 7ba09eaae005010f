/*
 * Builds the receipt as one self-contained HTML page in Arabic, by joining strings. receiptPage
 * reads fields from the transaction and the buyer through shown, which escapes them, wraps them in
 * table rows and lets page add the head and the styles. Fields that are absent come out as empty
 * text instead of failing.
 */
#include "receipt.h"

#include "util.h"

namespace srv {

namespace {

// A value as the receipt shows it: a text as it is, a number as JSON writes it; "" for null.
std::string shown(const json& o, const char* key)
{
    const auto it = o.find(key);
    if (it == o.end() || it->is_null())
        return {};
    // Escaping happens here and not in row or page, so a field from the data must pass through
    // this function before it is joined in.
    return htmlEscape(it->is_string() ? it->get<std::string>() : it->dump());
}

// Missing, null and the number 0 count as zero; a text such as "0" does not.
bool isZero(const json& o, const char* key)
{
    const auto it = o.find(key);
    return it == o.end() || it->is_null() || (it->is_number() && it->get<double>() == 0);
}

// label, value and id go in as they are, so the value must be escaped already. Without an id the
// cell gets no id attribute.
std::string row(const std::string& label, const std::string& value, const char* id = nullptr)
{
    return "<tr><th>" + label + "</th><td" + (id ? std::string(" id=\"") + id + "\"" : std::string()) + ">"
        + value + "</td></tr>";
}

// title and body are inserted unchanged. The print rule hides the button on paper.
std::string page(const std::string& title, const std::string& body)
{
    return "<!doctype html><html lang=\"ar\" dir=\"rtl\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>"
        + title
        + "</title><style>"
          "body{font-family:Tajawal,'Noto Sans Arabic',sans-serif;max-width:720px;margin:24px auto;"
          "padding:0 16px;color:#222}"
          "table{width:100%;border-collapse:collapse;margin:12px 0}"
          "th,td{border:1px solid #ddd;padding:8px;text-align:start}"
          "th{background:#f6f6f6;width:40%}"
          ".total td{font-weight:bold;font-size:1.2em}"
          "@media print{button{display:none}}"
          "</style></head><body>"
        + body + "</body></html>";
}

} // namespace

std::string receiptPage(const json& t, const json& buyer)
{
    const std::string riyal = " ريال";
    std::string body = "<h1>إيصال المعاملة</h1><table id=\"summary\">";
    body += row("رقم المعاملة", shown(t, "id"), "transaction");
    body += row("التاريخ", shown(t, "created_at"), "date");
    body += row("الحالة", shown(t, "status"), "status");
    body += "</table>";

    // A buyer that is not an object, null for instance, leaves out the whole section.
    if (buyer.is_object()) {
        body += "<h2>المشتري</h2><table id=\"buyer\">";
        body += row("الاسم", shown(buyer, "name"), "buyerName");
        body += row("البريد الإلكتروني", shown(buyer, "email"), "buyerEmail");
        body += row("رقم الهاتف", shown(buyer, "phone"), "buyerPhone");
        body += "</table>";
    }

    body += "<h2>العناصر</h2><table id=\"items\"><tr><th>الدورة</th><th>السعر</th></tr>";
    if (const auto items = t.find("items"); items != t.end() && items->is_array())
        for (const json& item : *items)
            if (item.is_object())
                body += "<tr><td class=\"course\">" + shown(item, "course") + "</td><td class=\"price\">"
                    + shown(item, "price") + riyal + "</td></tr>";
    body += "</table>";

    body += "<table id=\"amounts\">";
    body += row("المبلغ قبل الخصم", shown(t, "subtotal_before_discount") + riyal);
    // Empty when the code is missing, null or an empty text; the row is then left out.
    const std::string coupon = shown(t, "coupon_code");
    if (!coupon.empty())
        body += row("كود الخصم", coupon, "coupon");
    if (!isZero(t, "coupon_discount"))
        body += row("قيمة الخصم", shown(t, "coupon_discount") + riyal, "discount");
    body += row("المبلغ بعد الخصم", shown(t, "subtotal_after_discount") + riyal);
    // Written out by hand because row cannot put a class on the table row, which the bold style of
    // the total needs.
    body += "<tr class=\"total\"><th>المبلغ الإجمالي</th><td id=\"amount\">" + shown(t, "amount") + riyal
        + "</td></tr></table>";
    body += "<button type=\"button\" onclick=\"window.print()\">طباعة</button>";
    return page("إيصال المعاملة", body);
}

std::string receiptNotFoundPage()
{
    return page("الإيصال غير موجود", "<h1>الإيصال غير موجود</h1>");
}

} // namespace srv
