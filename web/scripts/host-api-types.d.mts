export const tablePath: URL;
export const typesPath: URL;
export function hostApiTypes(table: unknown): string;
export function readTable(): unknown;
