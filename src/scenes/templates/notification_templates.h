#pragma once

namespace aero {

/// Registers the "SnackbarCanvas" and "ToastCanvas" interface templates as game resources.
void RegisterNotificationTemplates();

}  // namespace aero
