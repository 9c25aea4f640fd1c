/** @type {import('tailwindcss').Config} */
const role = (name) => `hsl(var(--${name}) / <alpha-value>)`;

export default {
  darkMode: 'class',
  content: ['./index.html', './src/**/*.{ts,tsx}'],
  theme: {
    extend: {
      colors: {
        background: role('background'),
        foreground: role('foreground'),
        card: { DEFAULT: role('card'), foreground: role('card-foreground') },
        popover: { DEFAULT: role('popover'), foreground: role('popover-foreground') },
        primary: { DEFAULT: role('primary'), foreground: role('primary-foreground') },
        secondary: { DEFAULT: role('secondary'), foreground: role('secondary-foreground') },
        muted: { DEFAULT: role('muted'), foreground: role('muted-foreground') },
        accent: { DEFAULT: role('accent'), foreground: role('accent-foreground') },
        destructive: {
          DEFAULT: role('destructive'),
          foreground: role('destructive-foreground'),
          text: role('destructive-text'),
        },
        border: role('border'),
        input: role('input'),
        ring: role('ring'),
      },
      borderRadius: {
        lg: 'var(--radius)',
        md: 'calc(var(--radius) - 2px)',
        sm: 'calc(var(--radius) - 4px)',
      },
    },
  },
  plugins: [],
};
