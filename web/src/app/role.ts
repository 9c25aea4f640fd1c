export type WindowRole = 'main' | 'bar';

/** The bar role belongs to the window labelled "bar" or to a page opened with ?window=bar. */
export function chooseRole(label: string, search: string): WindowRole {
  if (label === 'bar') return 'bar';
  return new URLSearchParams(search).get('window') === 'bar' ? 'bar' : 'main';
}
