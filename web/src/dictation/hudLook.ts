// The HUD's numbers that follow the microphone level, and its theme colours.

/** Height in px of level bar `index` (0 to 4): 4 px at level 0, up to 4 + 14 + (7 × index mod 16). */
export function levelBarHeight(level: number, index: number): number {
  return 4 + level * (14 + ((7 * index) % 16));
}

export function haloScale(level: number): number {
  return 1 + level * 0.55;
}

export function haloOpacity(level: number): number {
  return level > 0.02 ? 0.5 : 0.12;
}

/** The dark theme's values (hue saturation lightness) of the roles the HUD uses. */
const THEME = {
  popover: '240 8% 8%',
  primary: '0 0% 98%',
  'primary-foreground': '240 6% 10%',
  foreground: '0 0% 96%',
  'muted-foreground': '240 5% 65%',
  border: '240 5% 16%',
  destructive: '0 62% 50%',
  'destructive-text': '0 100% 75%',
} as const;

export type ThemeRole = keyof typeof THEME;

/** A theme role as a CSS colour; the page's own theme variable wins when it defines one. */
export function themeColor(role: ThemeRole, alpha = 1): string {
  return `hsl(var(--${role}, ${THEME[role]}) / ${alpha})`;
}
