import { BookText, House, Info, Keyboard, Lock, ShieldCheck, SlidersHorizontal, Terminal, type LucideIcon } from 'lucide-react';
import type { DashboardTab } from '../store/types';

export interface NavigationEntry {
  tab: DashboardTab;
  labelKey: string;
  icon: LucideIcon;
}

/** The dashboard's pages in display order. */
export const NAVIGATION: readonly NavigationEntry[] = [
  { tab: 'home', labelKey: 'nav.home', icon: House },
  { tab: 'permissions', labelKey: 'nav.permissions', icon: ShieldCheck },
  { tab: 'providers', labelKey: 'nav.providers', icon: SlidersHorizontal },
  { tab: 'shortcuts', labelKey: 'nav.shortcuts', icon: Keyboard },
  { tab: 'commands', labelKey: 'nav.commands', icon: Terminal },
  { tab: 'dictionary', labelKey: 'nav.dictionary', icon: BookText },
  { tab: 'privacy', labelKey: 'nav.privacy', icon: Lock },
  { tab: 'about', labelKey: 'nav.about', icon: Info },
];

/** The page to show for a tab value; anything unknown shows Home. */
export function knownTab(tab: unknown): DashboardTab {
  return NAVIGATION.some((entry) => entry.tab === tab) ? (tab as DashboardTab) : 'home';
}
