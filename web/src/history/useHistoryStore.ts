import { createHistoryStore } from './historyStore';

/** This page's dictation history, restored from local storage when the page loads. */
export const useHistoryStore = createHistoryStore(window.localStorage);
