import { createSettingsStore } from './settingsStore';

/** This page's settings store, restored from local storage when the page loads. */
export const useSettingsStore = createSettingsStore(window.localStorage);
