// The profile: its edits and its head image.
#include "ImageFiles.h"
#include "StandinApi.h"

#include <QRegularExpression>

namespace {

// A head image may be this large; the route's body limit leaves room for the
// rest of the form.
constexpr qsizetype kMaxPictureBytes = 2 * 1024 * 1024;

ApiReply refusal(int error, const QString& message)
{
    return {200, Envelope::failure(error, message)};
}

// "y-m-d", with or without leading zeros, optionally followed by "T" and a
// time of day (the app sends a stored birthday back as it loaded it).
QDate birthDateOf(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(T\\d{1,2}:\\d{2}(:\\d{2}(\\.\\d{1,3})?)?Z?)?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return QDate();
    return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

} // namespace

QJsonObject StandinApi::userAnswer(const Account& account) const
{
    QJsonObject user = userDictionary(account);
    if (!account.headImage.isEmpty() && m_settings.baseURL) {
        user.insert(QStringLiteral("headimg"),
                    QStringLiteral("%1/images/%2.jpg").arg(m_settings.baseURL(), account.headImage));
    }
    return user;
}

// Only the fields sent change; the name is always sent.
ApiReply StandinApi::updateUser(const ApiCall& call)
{
    static const QRegularExpression userName(QStringLiteral("^[0-9a-zA-Z\\x{4e00}-\\x{9fa5}_]{1,20}$"));
    Account account;
    if (auto refused = checkViewedUser(call, call.integer(QStringLiteral("id"), 1, INT64_MAX), &account))
        return *refused;
    // Others' profiles are read-only in the app.
    if (auto refused = refuseUnlessOwn(call, account.id, QStringLiteral("只能修改自己的资料！")))
        return *refused;
    ProfileUpdate profile{account.userName, account.birthDate, account.gender, account.height};
    profile.userName = call.text(QStringLiteral("UserName"));
    if (!userName.match(profile.userName).hasMatch())
        throw ParameterError{QStringLiteral("UserName"), false};
    if (!call.optionalText(QStringLiteral("Birthdate")).isNull()) {
        profile.birthDate = birthDateOf(call.text(QStringLiteral("Birthdate")));
        const int age = ageOn(profile.birthDate, call.now.toLocalTime().date());
        if (!profile.birthDate.isValid() || age < 0 || age > 120)
            throw ParameterError{QStringLiteral("Birthdate"), false};
    }
    if (!call.optionalText(QStringLiteral("Gender")).isNull())
        profile.gender = int(call.integer(QStringLiteral("Gender"), 1, 2));
    if (!call.optionalText(QStringLiteral("Height")).isNull())
        profile.height = int(call.integer(QStringLiteral("Height"), 50, 250));
    if (!m_store.setProfile(account.id, profile))
        return refusal(ErrorCode::StoreFailed, QStringLiteral("修改失败，请稍候再试！"));
    return okReply(userAnswer(*m_store.accountById(account.id)));
}

// A multipart form: `userid` and `ut` as fields, the JPEG as `pic`. The
// picture is read off the server's thread, within a deadline.
ApiReply StandinApi::uploadImage(const ApiCall& call)
{
    if (auto refused = refuseUploader(call, nullptr))
        return *refused;
    const ApiFile* picture = nullptr;
    for (const ApiFile& file : call.files) {
        if (file.name == QLatin1String("pic"))
            picture = &file;
    }
    if (!picture || picture->data.isEmpty())
        throw ParameterError{QStringLiteral("pic"), true};
    if (picture->data.size() > kMaxPictureBytes || !picture->data.startsWith("\xFF\xD8\xFF"))
        throw ParameterError{QStringLiteral("pic"), false};
    ApiReply reply;
    reply.slowDeadlineMs = m_settings.pictureReadMs;
    reply.slow = [this, call, jpeg = picture->data, read = m_settings.readPicture] {
        ImageFiles::Problem problem = ImageFiles::Problem::None;
        std::optional<QByteArray> thumbnail = read(jpeg, &problem);
        return std::function<ApiReply()>([this, call, jpeg, thumbnail = std::move(thumbnail), problem] {
            return storeHeadImage(call, jpeg, thumbnail, problem);
        });
    };
    return reply;
}

std::optional<ApiReply> StandinApi::refuseUploader(const ApiCall& call, Account* account)
{
    Account user;
    if (auto refused = checkViewedUser(call, call.integer(QStringLiteral("userid"), 1, INT64_MAX), &user))
        return refused;
    if (auto refused = refuseUnlessOwn(call, user.id, QStringLiteral("只能修改自己的头像！")))
        return refused;
    if (account)
        *account = user;
    return std::nullopt;
}

ApiReply StandinApi::storeHeadImage(const ApiCall& call, const QByteArray& picture,
                                    const std::optional<QByteArray>& thumbnail, ImageFiles::Problem problem)
{
    if (problem == ImageFiles::Problem::TooManyPixels)
        return refusal(ErrorCode::BadParameter, QStringLiteral("图片尺寸过大，请选择较小的图片！"));
    if (!thumbnail)
        return parameterRefused(ParameterError{QStringLiteral("pic"), false});
    // The account as it is now: its head image may have changed meanwhile.
    Account account;
    if (auto refused = refuseUploader(call, &account))
        return *refused;
    if (!m_images)
        return refusal(ErrorCode::StoreFailed, QStringLiteral("上传失败，请稍候再试！"));
    const QString name = m_images->store(picture, *thumbnail);
    if (name.isEmpty() || !m_store.setHeadImage(account.id, name)) {
        m_images->remove(name);
        return refusal(ErrorCode::StoreFailed, QStringLiteral("上传失败，请稍候再试！"));
    }
    if (!account.headImage.isEmpty() && account.headImage != name)
        m_images->remove(account.headImage);
    account.headImage = name;
    return okReply(userAnswer(account).value(QStringLiteral("headimg")));
}
