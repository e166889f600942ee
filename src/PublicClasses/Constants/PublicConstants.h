#pragma once

// Names shared across the app: user-defaults keys, Documents files, the
// keychain item and notification names. Several are prefixes or suffixes of
// composite keys (login id or app version added), as noted.

// User defaults -------------------------------------------------------------

// + app version: "1" remembered login under this version, "0" not; no value
// means no login recorded under this version.
inline constexpr char APP_LOGIN_SUCESS_SVAE_MSG[] = "APP_LOGIN_SUCESS_SVAE_MSG";
// user id of the logged-in account; "0" for none
inline constexpr char APP_LOGIN_USER_CURRENT_LOGIN_ID[] = "APP_LOGIN_USER_CURRENT_LOGIN_ID";
inline constexpr char USER_LOGIN_TELNUMBER[] = "USER_LOGIN_TELNUMBER";
inline constexpr char USER_FIRST_USING_APP[] = "USER_FIRST_USING_APP";
inline constexpr char USER_FIRST_USING_APP_MASK[] = "USER_FIRST_USING_APP_MASK";
inline constexpr char USER_FIRST_USE_DATA_LINE[] = "USER_FIRST_USE_DATA_LINE";
inline constexpr char APP_ALREADY_CONNECTION_DEVICE[] = "APP_ALREADY_CONNECTION_DEVICE";
inline constexpr char GETUI_CLIENT_ID[] = "GETUI_CLIENT_ID";
// login id + name: per-account reminder settings
inline constexpr char USER_SET_NOTIFY_TIME_NAME[] = "USER_SET_NOTIFY_TIME_NAME";
inline constexpr char USER_SET_NOTIFY_REPEAT_WEEK_NAME[] = "USER_SET_NOTIFY_REPEAT_WEEK_NAME";
inline constexpr char USER_SET_NOTIFY_ON_OFF[] = "USER_SET_NOTIFY_ON_OFF";
// login id + suffix ("%@Family"): "1" the account was in a family group
inline constexpr char USER_FAMILY_FLAG_SUFFIX[] = "Family";

// Local notifications ------------------------------------------------------

// A weighing reminder of an account: a scheduled local notification whose user
// info holds, under WEIGHT_REMIND_USER_INFO_KEY, this marker + login id.
inline constexpr char WEIGHT_REMIND_MARKER[] = "plovanterix";
inline constexpr char WEIGHT_REMIND_USER_INFO_KEY[] = "key";

// Keychain ------------------------------------------------------------------

// the password as sent (Base64 of its RSA ciphertext), for the silent re-login
inline constexpr char USER_LOGIN_PASSWORD[] = "USER_LOGIN_PASSWORD";

// Property-list files in Documents ------------------------------------------

// {"isRememberPassword": "1" | "0"}
inline constexpr char IS_REMEMBER_PASSWORD_FILE[] = "isRememberPassword";
inline constexpr char IS_REMEMBER_PASSWORD_KEY[] = "isRememberPassword";
// + login id: {login id: [user ids on the home pager]}
inline constexpr char USER_SELECT_LOW_USERS_PATH[] = "USER_SELECT_LOW_USERS_PATH";
// + login id: {login id: [family members' user ids]}
inline constexpr char USER_FAMILY_USERS_PATH[] = "USER_FAMILY_USERS_PATH";

// The local store, directly in Documents
inline constexpr char USER_INFO_STORE_FILE[] = "UserInfo.sqlite";

// Notifications -------------------------------------------------------------

// the scale is linked (user info `name`)
inline constexpr char BLUETOOTHMANAGER_LJSBCGBLUETOOTHMANAGER_LJSBCG[] = "BLUETOOTHMANAGER_LJSBCGBLUETOOTHMANAGER_LJSBCG";
// linking failed or the link was lost (object "1": no scale found or Bluetooth off)
inline constexpr char BLUETOOTHMANAGER_LJSBSBBLUETOOTHMANAGER_LJSBSB[] = "BLUETOOTHMANAGER_LJSBSBBLUETOOTHMANAGER_LJSBSB";
// a measurement arrived (user info `data`: weight, ZL0x1, ZL0x7)
inline constexpr char BLUETOOTHMANAGER_JSSBSJBLUETOOTHMANAGER_JSSBSJ[] = "BLUETOOTHMANAGER_JSSBSJBLUETOOTHMANAGER_JSSBSJ";
// the device picker closed
inline constexpr char CANCLESEARCHBLUETOOTH[] = "CANCLESEARCHBLUETOOTH";
// the silent re-login succeeded or failed on the network
inline constexpr char RE_LOGIN_NOTIFY_NAME[] = "RE_LOGIN_NOTIFY_NAME";
// reload the home view from the local store
inline constexpr char REFRESH_HOME_SCROLLVIEW[] = "REFRESH_HOME_SCROLLVIEW";
// the red dot was lit
inline constexpr char USER_RECIVE_REMOTE_NOTIFICATION_NAME[] = "USER_RECIVE_REMOTE_NOTIFICATION_NAME";
inline constexpr char WXShareToFriend[] = "WXShareToFriend";
inline constexpr char WXShareToFriendCircle[] = "WXShareToFriendCircle";
inline constexpr char WXShareEnd[] = "WXShareEnd";
