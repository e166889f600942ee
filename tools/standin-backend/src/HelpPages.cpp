/*
 * Serves the two fixed help pages. page matches the path against the two known ones and picks a
 * title and body, and document wraps them with the shared style into one HTML page. Errors come
 * back as plain text.
 */
#include "HelpPages.h"

namespace {
namespace help_pages {

const char kStyle[] =
    "<style>body{font-family:sans-serif;font-size:15px;color:#3d3d3d;margin:16px;line-height:1.6}"
    "h1{font-size:18px;color:#75b826}a{color:#75b826}</style>";

const char kHelp[] =
    "<h1>使用帮助</h1>"
    "<p>1. 登录后，在首页摇一摇手机，或点击“摇一摇再上秤哦~”，在列表中选择您的体脂秤。</p>"
    "<p>2. 连接成功后，赤脚站上秤面，双脚踩住电极片，保持静止直到测量完成。</p>"
    "<p>3. 测量结果会自动上传并保存，可在“健康评估”和“测量记录”中查看。</p>"
    "<p><a id=\"scaleLink\" href=\"/html/help-scale.html\">体脂秤常见问题</a></p>";

const char kScale[] =
    "<h1>体脂秤常见问题</h1>"
    "<p>问：为什么搜索不到体脂秤？</p><p>答：请确认手机蓝牙已打开，并轻踩秤面唤醒体脂秤。</p>"
    "<p>问：为什么两次测量结果不同？</p><p>答：体成分随饮水、进食和运动变化，建议每天在同一时间测量。</p>"
    "<p><a href=\"/html/help.html\">返回使用帮助</a></p>";

// Joins the fixed head, the title, the style and the body as they are, with no escaping, so the
// title and body must already be valid HTML.
QByteArray document(const char* title, const char* body)
{
    return QByteArrayLiteral("<!DOCTYPE html><html><head><meta name=\"viewport\" content=\"width=device-width\">")
        + "<title>" + title + "</title>" + kStyle + "</head><body>" + body + "</body></html>";
}

} // namespace help_pages
} // namespace

HttpResponse HelpPages::page(const QByteArray& method, const QString& path)
{
    const char* title = nullptr;
    const char* body = nullptr;
    if (path == QLatin1String("/html/help.html")) {
        title = "使用帮助";
        body = help_pages::kHelp;
    } else if (path == QLatin1String("/html/help-scale.html")) {
        title = "体脂秤常见问题";
        body = help_pages::kScale;
    }
    const QByteArray text = QByteArrayLiteral("text/plain; charset=utf-8");
    // The path is checked before the method, so a POST to an unknown path gets 404, not 405.
    if (!body)
        return {404, text, QByteArrayLiteral("没有这个页面")};
    if (method != "GET")
        return {405, text, QByteArrayLiteral("请求方法错误")};
    return {200, QByteArrayLiteral("text/html; charset=utf-8"), help_pages::document(title, body)};
}
