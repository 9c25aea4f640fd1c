#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "bridge/command_bridge.h"

class QMenu;
class QSystemTrayIcon;

namespace parlex::tray {


// The tray icon: no menu and no tooltip until the front end sends its labels.
class Tray : public QObject {
    Q_OBJECT
public:
    struct Actions {
        // Whether the main window is out (the dashboard, a panel or a pill): a click then collapses it.
        std::function<bool()> mainIsOut;
        std::function<void()> showMain;
        std::function<void()> collapse;
        std::function<void()> quit;
    };

    explicit Tray(Actions actions, QObject* parent = nullptr);
    ~Tray() override;

    bridge::Outcome setLabels(const QString& showLabel, const QString& quitLabel, const QString& tooltip);
    void registerCommands(bridge::CommandBridge& bridge);

private:
    void onLeftClick();

    Actions actions_;
    QSystemTrayIcon* icon_;
    std::unique_ptr<QMenu> menu_;
};

}  // namespace parlex::tray
