// The page's types of the host API are generated from the table the host checks calls against:
// the committed file must be what the table gives now (`npm run host-api` writes it).
import { readFileSync } from 'node:fs';
import { hostApiTypes } from '../../scripts/host-api-types.mjs';

const read = (relative: string) => readFileSync(new URL(relative, import.meta.url), 'utf8');

test('hostApi.ts is up to date with native/bridge/host_api.json', () => {
  expect(read('./hostApi.ts')).toBe(hostApiTypes(JSON.parse(read('../../../native/bridge/host_api.json'))));
});
