// The desktop the end-to-end tests run on, driven through the driver of its kind: the X11 test
// session unless PARLEX_TEST_DESKTOP names another. Tests reach the desktop only through `desktop`.
const kind = process.env.PARLEX_TEST_DESKTOP ?? 'x11';

export const desktop = await import(`./${kind}-driver.mjs`);
