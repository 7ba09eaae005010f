#pragma once

#include <QUrl>
#include <QWidget>

#include <optional>

class CustomText;
class EmbeddedWebPage;
class VideoErrorWidget;
class VideoPlayerWinWidget;

// Chooses the player of a video address: an address on the YouTube site plays in YouTube's
// privacy-enhanced embed page inside the window (the web engine is loaded for it, and only for
// it); any other address plays in the desktop media player.
class VideoViewerWidget : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { youtube, desktop, badYoutubeAddress };

    explicit VideoViewerWidget(const QString& url, QString resumeKey = {}, QWidget* parent = nullptr);
    ~VideoViewerWidget() override;

    Kind kind() const { return m_kind; }
    // The YouTube video's id, for a YouTube address.
    std::optional<QString> youtubeId() const { return m_youtubeId; }
    // The embed page the YouTube player loads.
    QUrl embedUrl() const { return m_embedUrl; }
    VideoPlayerWinWidget* desktopPlayer() const { return m_desktop; }
    EmbeddedWebPage* youtubePage() const { return m_page; }
    VideoErrorWidget* errorWidget() const { return m_error; }

    // The chooser's rule, alone.
    static Kind kindOf(const QString& url);

Q_SIGNALS:
    // The YouTube page loaded, or failed to (offline).
    void youtubeLoaded(bool ok);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildYoutube();
    void showYoutubeError(const QString& message);

    Kind m_kind;
    std::optional<QString> m_youtubeId;
    QUrl m_embedUrl;
    VideoPlayerWinWidget* m_desktop = nullptr;
    EmbeddedWebPage* m_page = nullptr;
    QWidget* m_youtubeBox = nullptr;
    VideoErrorWidget* m_error = nullptr;
    CustomText* m_address = nullptr;
};
