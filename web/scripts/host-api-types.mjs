// Writes the TypeScript types of the host API from its table (native/bridge/host_api.json), which
// the native host checks calls against. Run as a program (`npm run host-api`), it writes
// src/native/hostApi.ts; a test checks that the file is up to date.
import { readFileSync, writeFileSync } from 'node:fs';

const BASE_TYPES = { string: 'string', boolean: 'boolean', number: 'number', json: 'unknown' };

const tablePath = new URL('../../native/bridge/host_api.json', import.meta.url);
const typesPath = new URL('../src/native/hostApi.ts', import.meta.url);

function valueType(table, type) {
  if (BASE_TYPES[type]) return BASE_TYPES[type];
  if (table.enums[type] || table.records[type]) return type;
  throw new Error(`host_api.json: unknown type ${type}`);
}

const split = (key) => (key.endsWith('?') ? [key.slice(0, -1), true] : [key, false]);
const quote = (text) => `'${text}'`;

function argsType(table, args) {
  const members = Object.entries(args).map(([key, type]) => {
    const [name, optional] = split(key);
    return optional ? `${name}?: ${valueType(table, type)} | null` : `${name}: ${valueType(table, type)}`;
  });
  return members.length === 0 ? 'Record<string, never>' : `{ ${members.join('; ')} }`;
}

// A record's member written "name?" may be sent absent; the host always sends it, as null. Members
// of records that are only ever results may have any TypeScript type.
function recordType(table, members) {
  const lines = Object.entries(members).map(([key, type]) => {
    const [name, optional] = split(key);
    const known = BASE_TYPES[type] || table.enums[type] || table.records[type];
    return `  ${name}: ${known ? valueType(table, type) : type}${optional ? ' | null' : ''};`;
  });
  return `{\n${lines.join('\n')}\n}`;
}

export function hostApiTypes(table) {
  const out = ['// Generated from native/bridge/host_api.json by `npm run host-api`: edit the table, not this file.', ''];
  for (const [name, values] of Object.entries(table.enums)) {
    out.push(`export const ${name}Values = [${values.map(quote).join(', ')}] as const;`);
    out.push(`export type ${name} = (typeof ${name}Values)[number];`);
  }
  out.push('');
  for (const [name, members] of Object.entries(table.records)) out.push(`export interface ${name} ${recordType(table, members)}`, '');
  out.push('/** Every call a page may make: its arguments and its result. */', 'export interface HostCalls {');
  for (const [name, row] of Object.entries(table.calls)) {
    out.push(`  ${name}: { args: ${argsType(table, row.args)}; result: ${row.result} };`);
  }
  out.push('}', '', '/** Every event a page may receive, with its payload. */', 'export interface HostEvents {');
  for (const [name, row] of Object.entries(table.events)) out.push(`  ${quote(name)}: ${row.payload};`);
  out.push('}', '');
  const fromPage = Object.entries(table.events).filter(([, row]) => row.from === 'page').map(([name]) => quote(name));
  out.push('/** The events a page may send to another page. */', `export type PageEvent = ${fromPage.join(' | ')};`, '');
  return out.join('\n');
}

if (process.argv[1] && new URL(`file://${process.argv[1]}`).href === import.meta.url) {
  writeFileSync(typesPath, hostApiTypes(JSON.parse(readFileSync(tablePath, 'utf8'))));
}
