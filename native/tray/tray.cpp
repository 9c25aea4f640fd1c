/*
 * Puts an icon in the system tray and turns clicks and menu choices into calls on the callbacks in
 * `actions_`. The command set by `registerCommands` reaches `setLabels`, which builds the menu
 * whose entries call back in the same way.
 */
#include "tray/tray.h"

#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

namespace parlex::tray {

Tray::Tray(Actions actions, QObject* parent)
    : QObject(parent), actions_(std::move(actions)), icon_(new QSystemTrayIcon(this)) {
    icon_->setIcon(QIcon(QStringLiteral(":/icons/parlex.png")));
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) onLeftClick();
    });
    icon_->show();
}

// Defined here, where QMenu is a complete type: `menu_` needs that to delete its menu.
Tray::~Tray() = default;

void Tray::onLeftClick() {
    if (actions_.mainIsOut()) {
        actions_.collapse();
    } else {
        actions_.showMain();
    }
}

bridge::Outcome Tray::setLabels(const QString& showLabel, const QString& quitLabel, const QString& tooltip) {
    auto menu = std::make_unique<QMenu>();
    QAction* show = menu->addAction(showLabel);
    show->setObjectName(QStringLiteral("show"));
    connect(show, &QAction::triggered, this, [this] { actions_.showMain(); });
    QAction* quit = menu->addAction(quitLabel);
    quit->setObjectName(QStringLiteral("quit"));
    connect(quit, &QAction::triggered, this, [this] { actions_.quit(); });

    icon_->setToolTip(tooltip);
    // The icon does not own its menu. It gets the new one before the assignment to `menu_` deletes
    // the old one, so it is not left pointing at a deleted menu when labels are sent again.
    icon_->setContextMenu(menu.get());
    menu_ = std::move(menu);
    return bridge::Outcome::null();
}

void Tray::registerCommands(bridge::CommandBridge& bridge) {
    bridge.handle("set_tray_labels", [this](const bridge::CheckedArgs& args) {
        return setLabels(args.value("showLabel").toString(), args.value("quitLabel").toString(),
                         args.value("tooltip").toString());
    });
}

}  // namespace parlex::tray
